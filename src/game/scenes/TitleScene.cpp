/*
 * Assembles the start screen as a list of steps: profile services, then a small 3D backdrop, then
 * the interface. The services go first so that they exist before TitleScreen is created. The last
 * step puts TitleScreen on the canvas and hands it pointers to the widgets it drives: coin label,
 * play button, loading bar and panel. A press on the button goes to its Play method.
 */
#include "game/scenes/TitleScene.h"

#include "game/menu/TitleScreen.h"
#include "game/scenes/ProfileObjects.h"
#include "game/scenes/UiBuilder.h"
#include "platform/render.h"

namespace {

using ui::Hex;

void BuildBackdrop() {
    RenderSettings::SetSky(Hex(0x7ec8f2), Hex(0xe6f4fb));
    RenderSettings::SetAmbient(Hex(0x8a96a8));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Math::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPositionAndRotation({0, 4.0f, -9.5f}, Math::Euler(16, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = 45;
    GameObject* ground = BuildModel("arena_floor");
    // Widens the floor in x and z only; its height stays unscaled.
    ground->transform()->SetLocalScale({8, 1, 8});
    GameObject* archer = BuildModel("archer");
    archer->transform()->SetPositionAndRotation({-1.2f, 0, 0}, Math::Euler(0, 200, 0));
    GameObject* zombie = BuildModel("zombie");
    zombie->transform()->SetPositionAndRotation({1.6f, 0, 2.5f}, Math::Euler(0, 215, 0));
}

void BuildScreen() {
    GameObject* canvas = ui::MakeCanvas("TitleCanvas");
    // Created before its widgets, so its pointers are filled in one by one below and code run by
    // AddComponent can't rely on them.
    auto* screen = canvas->AddComponent<TitleScreen>();
    Transform* root = canvas->transform();
    ui::MakeText(root, "Title", "ARROWGUARD", 112, Hex(0xffffff), {{0.5f, 1}, {0.5f, 1}, {0, -260}, {1000, 200}})
        ->outlineColor = Hex(0x1d2b3a);
    Image* pill = ui::MakeImage(root, "Coins", "rounded", Hex(0x1d2b3a, 0.55f), {{0, 1}, {0, 1}, {36, -36}, {300, 100}});
    ui::MakeImage(pill->transform(), "CoinIcon", "coin", Hex(0xffc93c), {{0, 0.5f}, {0, 0.5f}, {14, 0}, {76, 76}});
    screen->coinsLabel = ui::MakeText(pill->transform(), "CoinsValue", "0", 56, Hex(0xffffff),
                                      {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {190, 90}}, TextAnchor::MiddleRight);
    screen->playButton = ui::MakeButton(root, "PlayButton", "PLAY", Hex(0x43b581), {{0.5f, 0}, {0.5f, 0}, {0, 320}, {560, 180}}, 84);
    screen->playButton->onClick.AddListener(screen, [screen] { screen->Play(); });
    Image* track = ui::MakeImage(root, "Loading", "rounded", Hex(0x1d2b3a, 0.5f), {{0.5f, 0}, {0.5f, 0}, {0, 200}, {700, 40}});
    // Same size as the track and centred on it, so a fillAmount of 0.5 would colour 350 of the 700
    // units.
    screen->loadingBar = ui::MakeImage(track->transform(), "Fill", "rounded", Hex(0xffe066), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 40}});
    screen->loadingBar->fillMethod = Image::FillMethod::Horizontal;
    screen->loadingBar->fillAmount = 0;
    // The fill is the track's child, so switching this one object hides or shows both.
    screen->loadingPanel = track->gameObject();
}

}  // namespace

std::vector<SceneStep> TitleSceneSteps() { return {AddProfileServices, BuildBackdrop, BuildScreen}; }
