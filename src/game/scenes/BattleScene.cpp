#include "game/scenes/BattleScene.h"

#include <memory>

#include "game/battle/BuildPanel.h"
#include "game/battle/CameraFollow.h"
#include "game/battle/GameController.h"
#include "game/battle/Layers.h"
#include "game/player/Joystick.h"
#include "game/scenes/ArcherBuilder.h"
#include "game/scenes/ArenaBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using ui::Hex;
using ui::Placement;

// What the steps hand to each other while the scene is assembled.
struct BattleBuild {
    const BattleContent* content = nullptr;
    Camera* camera = nullptr;
    GameController* controller = nullptr;
    GameController::SceneData scene;  // handed to the controller once everything is built
    BuildPanel* buildPanel = nullptr;
};

void BuildWorld(BattleBuild& b) {
    RenderSettings::SetSky(Hex(0x7ec8f2), Hex(0xe6f4fb));
    RenderSettings::SetAmbient(Hex(0x8a96a8));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Math::Euler(55, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPositionAndRotation({0, 30, -1}, Math::Euler(90, 0, 0));
    b.camera = cam->AddComponent<Camera>();
    b.camera->fieldOfView = 50;
    b.camera->farClipPlane = 200;
    auto* rig = cam->AddComponent<CameraFollow>();
    rig->distance = 8;
    rig->height = 12;
    rig->smoothness = 0.25f;
}

// The controller's object comes first so that every later component can find it by tag.
void BuildController(BattleBuild& b) {
    GameObject* o = GameObject::Create("GameController");
    o->tag = "GameController";
    b.controller = o->AddComponent<GameController>();
    b.scene.mainCamera = b.camera;
    b.scene.buildLayer = layers::kBuildLayer;
    b.scene.content = b.content;
}

// ---- HUD

void BuildTopBar(BattleBuild& b, Transform* hud) {
    Image* pill = ui::MakeImage(hud, "Coins", "rounded", Hex(0x1d2b3a, 0.55f), {{0, 1}, {0, 1}, {36, -36}, {250, 100}});
    ui::MakeImage(pill->transform(), "CoinIcon", "coin", Hex(0xffc93c), {{0, 0.5f}, {0, 0.5f}, {14, 0}, {76, 76}});
    b.scene.coinsValue = ui::MakeText(pill->transform(), "CoinsValue", "0", 56, Hex(0xffffff),
                                            {{1, 0.5f}, {1, 0.5f}, {-22, 0}, {140, 90}}, TextAnchor::MiddleRight);
}

void BuildProgress(BattleBuild& b, Transform* battleView) {
    RectTransform* bar = ui::MakeRect(battleView, "LevelBar", {{0.5f, 1}, {0.5f, 1}, {60, -38}, {500, 96}});
    ui::MakeImage(bar->transform(), "Track", "rounded", Hex(0x1d2b3a, 0.5f), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {330, 34}});
    Image* fill = ui::MakeImage(bar->transform(), "Fill", "rounded", Hex(0x7ddf64), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {330, 34}});
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    b.scene.levelProgress = fill;
    Image* now = ui::MakeImage(bar->transform(), "LevelNow", "circle", Hex(0xff8a3d), {{0, 0.5f}, {0, 0.5f}, {0, 0}, {96, 96}});
    b.scene.levelInfo = ui::MakeText(now->transform(), "LevelInfo", "1", 48, Hex(0xffffff), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}});
    Image* next = ui::MakeImage(bar->transform(), "LevelNext", "circle", Hex(0x9aa7b4), {{1, 0.5f}, {1, 0.5f}, {0, 0}, {96, 96}});
    b.scene.nextInfo = ui::MakeText(next->transform(), "NextInfo", "2", 48, Hex(0xffffff), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}});
}

void BuildSlots(BattleBuild& b, Transform* buildView) {
    Image* tray = ui::MakeImage(buildView, "SlotTray", "rounded", Hex(0x1d2b3a, 0.45f), {{0.5f, 0}, {0.5f, 0}, {0, 250}, {900, 270}});
    for (int i = 0; i < 3; ++i) {
        Vector2 at{-290.0f + 290.0f * static_cast<float>(i), 0};
        Image* outline = ui::MakeImage(tray->transform(), "Chosen" + std::to_string(i), "rounded", Hex(0xffe066),
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, at, {244, 244}});
        outline->raycastTarget = false;
        b.buildPanel->highlights.push_back(outline);
        Button* slot = ui::MakeButton(tray->transform(), "Slot" + std::to_string(i), "", Hex(0xfdf6e3),
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, at, {220, 220}});
        b.scene.slotPanel.push_back(slot->gameObject()->GetComponent<Image>());
    }
}

void BuildBuildButtons(BattleBuild& b, Transform* buildView) {
    GameController* gc = b.controller;
    Button* mode = ui::MakeButton(buildView, "ModeButton", "", Hex(0x4a90d9), {{0, 0}, {0, 0}, {90, 60}, {330, 140}});
    b.buildPanel->modeLabel = ui::MakeText(mode->transform(), "ModeLabel", "BUILD", 56, Hex(0xffffff),
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {330, 140}});
    mode->onClick.AddListener(gc, [gc] { gc->ChangeState(); });
    Button* start = ui::MakeButton(buildView, "StartButton", "START", Hex(0x43b581), {{1, 0}, {1, 0}, {-90, 60}, {420, 140}}, 64);
    start->onClick.AddListener(gc, [gc] { gc->StartLevel(); });
    ui::MakeText(buildView, "BuildHint", "Paint blocks to shape the zombies' path", 44, Hex(0xffffff),
                 {{0.5f, 0}, {0.5f, 0}, {0, 540}, {1000, 70}})->outlineColor = Hex(0x1d2b3a, 0.8f);
}

void BuildOutcomeViews(BattleBuild& b, Transform* hud) {
    GameController* gc = b.controller;
    GameObject* won = ui::MakePanel(hud, "WonView");
    ui::MakeText(won->transform(), "WonTitle", "LEVEL COMPLETE", 96, Hex(0xffe066), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {1000, 140}})
        ->outlineColor = Hex(0x1d2b3a);
    b.scene.nextBtn = ui::MakeButton(won->transform(), "NextButton", "NEXT", Hex(0x43b581), {{0.5f, 0}, {0.5f, 0}, {0, 260}, {460, 150}});
    b.scene.nextGo = b.scene.nextBtn->gameObject();
    b.scene.nextBtn->onClick.AddListener(gc, [gc] { gc->NextLevel(); });
    b.scene.nextBtn->SetInteractable(false);
    b.scene.nextGo->SetActive(false);
    GameObject* gift = ui::MakePanel(won->transform(), "GiftPanel");
    ui::MakeText(gift->transform(), "GiftText", "New outfit unlocked!", 64, Hex(0xffffff), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {1000, 100}});
    gift->SetActive(false);
    b.scene.giftGo = gift;

    GameObject* lost = ui::MakePanel(hud, "LostView");
    ui::MakeText(lost->transform(), "LostTitle", "DEFEATED", 110, Hex(0xff6b6b), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {1000, 150}})
        ->outlineColor = Hex(0x1d2b3a);
    b.scene.retryBtn = ui::MakeButton(lost->transform(), "RetryButton", "RETRY", Hex(0xff8a3d), {{0.5f, 0}, {0.5f, 0}, {0, 260}, {460, 150}});
    b.scene.retryGo = b.scene.retryBtn->gameObject();
    b.scene.retryBtn->onClick.AddListener(gc, [gc] { gc->RestartLevel(); });
    b.scene.retryBtn->SetInteractable(false);
    b.scene.retryGo->SetActive(false);
    Button* menu = ui::MakeButton(lost->transform(), "MenuButton", "MENU", Hex(0x4a90d9), {{0.5f, 0}, {0.5f, 0}, {0, 90}, {340, 120}}, 52);
    menu->onClick.AddListener(gc, [gc] { gc->MainMenu(); });
}

void BuildTutorial(BattleBuild& b, Transform* hud) {
    GameObject* overlay = ui::MakePanel(hud, "Tutorial");
    auto hint = [&](const char* name, const char* text, float y) {
        GameObject* panel = ui::MakePanel(overlay->transform(), name);
        ui::MakeText(panel->transform(), "Text", text, 58, Hex(0xffffff), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {1000, 120}})
            ->outlineColor = Hex(0x1d2b3a);
    };
    hint("ChooseHint", "Tap a block below", -300);
    hint("PlaceHint", "Drag on the ground to build", 120);
    hint("StartHint", "Press START when ready", -300);
    hint("FightHint", "Drag anywhere to move", 120);
    b.scene.tutorialAnimator = overlay->AddComponent<Animator>("tutorial");
}

void BuildJoystick(BattleBuild& b) {
    GameObject* canvas = ui::MakeCanvas("JoystickCanvas", 5);
    auto* stick = canvas->AddComponent<Joystick>();
    stick->center = ui::MakeImage(canvas->transform(), "Base", "ring", Hex(0xffffff, 0.6f), {{0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 300}})
                        ->gameObject()->GetComponent<RectTransform>();
    stick->knob = ui::MakeImage(canvas->transform(), "Knob", "disc", Hex(0xffffff, 0.85f), {{0, 0}, {0.5f, 0.5f}, {0, 0}, {130, 130}})
                      ->gameObject()->GetComponent<RectTransform>();
    for (RectTransform* r : {stick->center, stick->knob}) r->gameObject()->GetComponent<Image>()->raycastTarget = false;
    stick->range = 0.5f;
    b.scene.joystick = stick;
}

void BuildHud(BattleBuild& b) {
    GameObject* hud = ui::MakeCanvas("HUD", 0);
    b.buildPanel = hud->AddComponent<BuildPanel>();
    BuildTopBar(b, hud->transform());
    GameObject* buildView = ui::MakePanel(hud->transform(), "BuildView");
    BuildSlots(b, buildView->transform());
    BuildBuildButtons(b, buildView->transform());
    GameObject* battleView = ui::MakePanel(hud->transform(), "BattleView");
    BuildProgress(b, battleView->transform());
    BuildOutcomeViews(b, hud->transform());
    BuildTutorial(b, hud->transform());
    b.scene.gameViewAnimator = hud->AddComponent<Animator>("gameView");
    BuildJoystick(b);
}

}  // namespace

std::vector<SceneStep> BattleSceneSteps(const BattleContent& content) {
    auto b = std::make_shared<BattleBuild>();
    b->content = &content;
    std::vector<SceneStep> steps;
    steps.push_back([b] {
        BuildWorld(*b);
        BuildController(*b);
    });
    for (const ArenaDef& arena : content.arenas) steps.push_back([b, &arena] { b->scene.arenas.push_back(BuildArena(arena)); });
    steps.push_back([b] { BuildHud(*b); });
    steps.push_back([b] {
        BuildArcher(b->content->outfits, b->scene.joystick);
        b->buildPanel->Watch(*b->controller);
        b->controller->SetSceneData(std::move(b->scene));
    });
    return steps;
}
