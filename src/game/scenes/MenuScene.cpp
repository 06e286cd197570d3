// SPDX-License-Identifier: MIT
#include "game/scenes/MenuScene.h"

#include <memory>

#include "game/menu/MainMenu.h"
#include "game/scenes/ArcherBuilder.h"
#include "game/scenes/MapPictures.h"
#include "game/scenes/MenuScreens.h"
#include "game/scenes/ProfileObjects.h"
#include "game/scenes/SaveNoticeBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "platform/animation.h"
#include "platform/data.h"
#include "platform/render.h"

namespace {

// Sets up the menu in three steps that share one MenuBuild: the profile services, the stage in the
// world, then the canvas. The stage step leaves the clouds' Animation, the archer model and the
// sparkle in the shared struct, and the canvas step reads them for the menu's animation, its
// outfit pieces and the store's celebration. The steps therefore have to run in the order they are
// returned.
constexpr const char* kSkyClip = "Sky";
constexpr const char* kTurntableClip = "Menu.Turntable";
constexpr const char* kArcherController = "archer";
constexpr float kStageHeight = 0.14f;
constexpr const char* kPurchaseEffect = "purchase";
constexpr float kSparkleHeight = 1.1f;  // about the archer's chest

void BuildSky(MenuBuild& b) {
    const MenuStageDef& s = b.content->stage;
    RenderSettings::SetSky(s.skyTop, s.skyHorizon);
    RenderSettings::SetAmbient(s.ambient);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Math::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    // The clouds ride on one object that the sky clip turns slowly about the stage.
    GameObject* clouds = GameObject::Create("Sky");
    for (int i = 0; i < s.clouds; ++i) {
        // Spaces the clouds evenly round the circle: with 8 clouds, cloud 2 stands at 360 * 2 / 8
        // = 90 degrees. With no clouds the body does not run, so nothing is divided by zero.
        float angle = 360.0f * static_cast<float>(i) / static_cast<float>(s.clouds);
        GameObject* cloud = GameObject::Create("Cloud" + std::to_string(i), clouds->transform());
        // Turning a point on the z axis by the angle puts it on the circle. The cloud gets the
        // same yaw below, so its row of puffs, laid along local x, follows the circle instead of
        // pointing at the stage.
        Vector3 at = Math::Euler(0, angle, 0) * Vector3(0, 0, s.cloudRadius);
        // Staggers the heights: clouds 0, 1, 2 and 3 ride 0, 1, 2 and 0 units above cloudHeight.
        cloud->transform()->SetLocalPosition({at.x, s.cloudHeight + static_cast<float>(i % 3), at.z});
        cloud->transform()->SetLocalRotation(Math::Euler(0, angle, 0));
        for (int puff = 0; puff < 3; ++puff) {
            auto* r = GameObject::Create("Puff", cloud->transform())->AddComponent<MeshRenderer>();
            r->mesh = Primitive::Sphere;
            // The puffs sit at x = -1.6, 0 and 1.6 and are 3.2 wide, so neighbours overlap by half
            // and read as one cloud. The middle one is raised by 0.5 and is 2.3 tall against 1.7.
            r->meshOffset = {1.6f * static_cast<float>(puff - 1), puff == 1 ? 0.5f : 0.0f, 0};
            r->meshSize = {3.2f, 1.7f + (puff == 1 ? 0.6f : 0.0f), 2.0f};
            r->SetMaterial({"cloud", {1, 1, 1, 0.92f}, {0.25f, 0.25f, 0.25f, 1}, true});
        }
    }
    b.sky = clouds->AddComponent<Animation>(std::vector<std::string>{kSkyClip});
}

void BuildGround(const MenuStageDef& s) {
    auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = Primitive::Plane;
    ground->meshSize = {200, 1, 200};
    ground->SetMaterial({"ground", s.groundColor});
    for (const PropDef& p : s.props) {
        GameObject* prop = BuildModel(p.model);
        prop->transform()->SetPositionAndRotation(p.position, Math::Euler(0, p.yaw, 0));
    }
}

void BuildCamera(const MenuStageDef& s) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPositionAndRotation(s.cameraPosition, Math::Euler(s.cameraPitch, 0, 0));
    cam->AddComponent<Camera>()->fieldOfView = s.fieldOfView;
}

// The archer model stands on a round stage that turns; the model keeps its idle animation.
void BuildTurntable(MenuBuild& b) {
    const MenuStageDef& s = b.content->stage;
    GameObject* table = GameObject::Create("Turntable");
    table->transform()->SetPositionAndRotation(s.archerPosition, Math::Euler(0, s.archerYaw, 0));
    auto* disc = GameObject::Create("Stage", table->transform())->AddComponent<MeshRenderer>();
    disc->mesh = Primitive::Cylinder;
    // Lifted by half its height, the disc has its underside at the turntable's origin and its top
    // at kStageHeight, where Spin stands.
    disc->meshOffset = {0, kStageHeight * 0.5f, 0};
    disc->meshSize = {2.6f, kStageHeight, 2.6f};
    disc->SetMaterial({"stage", s.stageColor});
    // A separate object between the table and the archer, so that the clip animating it leaves the
    // position and yaw set on the table alone.
    GameObject* spin = GameObject::Create("Spin", table->transform());
    spin->transform()->SetLocalPosition({0, kStageHeight, 0});
    spin->AddComponent<Animation>(std::vector<std::string>{kTurntableClip});
    GameObject* archer = GameObject::Create("Archer", spin->transform());
    // Kept for MakeSkins, which looks up the outfits' pieces among this model's parts.
    b.archerModel = BuildModel("archer", archer->transform());
    archer->AddComponent<Animator>(kArcherController);
    GameObject* sparkle = GameObject::Create("Sparkle", archer->transform());
    sparkle->transform()->SetLocalPosition({0, kSparkleHeight, 0});
    b.sparkle = sparkle->AddComponent<ParticleSystem>();
    // The effect must not start with the scene; it waits for a purchase in the store to call Play.
    b.sparkle->playOnAwake = false;
    b.sparkle->SetEffect(kPurchaseEffect);
}

// Entry i of the menu's outfits is outfit number i; its pieces are parts of the model.
std::vector<MainMenu::Skin> MakeSkins(const MenuBuild& b) {
    std::vector<MainMenu::Skin> skins;
    const auto& outfits = *b.outfits;
    for (size_t i = 0; i < outfits.size(); ++i) {
        MainMenu::Skin skin;
        skin.price = outfits[i].price;
        for (size_t k = 0; k < outfits[i].clothes.size(); ++k) {
            Transform* part = FindPart(b.archerModel->transform(), outfits[i].clothes[k]);
            // A wrong part name stops the build here and names the entry, such as
            // outfits[2].clothes[0], instead of leaving a null piece in the skin.
            if (!part)
                throw DataError("outfits.json: outfits[" + std::to_string(i) + "].clothes[" + std::to_string(k) +
                                "]: the archer model has no part named \"" + outfits[i].clothes[k] + "\"");
            skin.cloth.push_back(part->gameObject());
        }
        // One skin per outfit, in the same order: the store uses the menu's currentCharacter as an
        // index into the outfits as well.
        skins.push_back(std::move(skin));
    }
    return skins;
}

void BuildCanvas(MenuBuild& b) {
    GameObject* canvas = ui::MakeCanvas("MenuCanvas");
    b.canvas = canvas->transform();
    b.menu = canvas->AddComponent<MainMenu>();
    b.menu->menuAnimator = canvas->AddComponent<Animator>("menu");
    b.menu->animation = b.sky;
    b.menu->skins = MakeSkins(b);
    for (const MapAreaDef& area : b.content->maps) b.menu->maps.push_back({MapPictureName(area), area.mapColor});
    BuildTopBar(b);
    GameObject* main = ui::MakePanel(b.canvas, "MainScreen");
    GameObject* reward = ui::MakePanel(b.canvas, "RewardPanel");
    GameObject* store = ui::MakePanel(b.canvas, "StorePanel");
    // The canvas's last child, drawn over every screen; the screens' buttons use it.
    BuildNotice(b);
    // The main screen goes first because the reward and store builders use its rewardButton and
    // storeButton. Those builders also copy b.notice into their handlers, so a notice made after
    // them would not reach the handlers.
    BuildMainScreen(b, main->transform());
    BuildRewardScreen(b, reward->transform());
    BuildStoreScreen(b, store->transform());
    // The controller shows one screen from the first frame on.
    reward->SetActive(false);
    store->SetActive(false);
    BuildSaveNotice(b.content->top["SaveNotice"], b.content->top["SaveNoticeText"]);
}

}  // namespace

std::vector<SceneStep> MenuSceneSteps(const MenuContent& content, const std::vector<OutfitDef>& outfits,
                                      const std::vector<SoundGroup>& sounds) {
    // Both later steps capture this pointer, so what one stores the other sees, and the struct
    // lives until the last step holding it is gone.
    auto b = std::make_shared<MenuBuild>();
    b->content = &content;
    b->outfits = &outfits;
    return {[&sounds] { AddProfileServicesWith(sounds); },
            [b] {
                BuildSky(*b);
                BuildGround(b->content->stage);
                BuildCamera(b->content->stage);
                BuildTurntable(*b);
            },
            [b] { BuildCanvas(*b); }};
}
