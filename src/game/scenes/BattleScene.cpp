// SPDX-License-Identifier: MIT
#include "game/scenes/BattleScene.h"

#include <memory>

#include "game/battle/ArenaBuilder.h"
#include "game/battle/BuildPanel.h"
#include "game/battle/CameraFollow.h"
#include "game/battle/CameraShake.h"
#include "game/battle/GameController.h"
#include "game/battle/HurtVignette.h"
#include "game/content/Layers.h"
#include "game/player/PlayerController.h"
#include "game/powerups/PowerupController.h"
#include "game/scenes/ArcherBuilder.h"
#include "game/scenes/BattleHud.h"
#include "game/scenes/LoadedArrowBuilder.h"
#include "game/scenes/PowerupBarBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using ui::Hex;

// What the steps hand to each other while the scene is assembled.
struct BattleBuild {
    // Content and HUD definition are borrowed, not owned; both must outlive the steps.
    const BattleContent* content = nullptr;
    const BattleHudDef* hud = nullptr;
    Camera* camera = nullptr;
    GameController* controller = nullptr;
    GameController::SceneData scene;  // handed to the controller once everything is built
    CameraFollow* rig = nullptr;
    PowerupController* bar = nullptr;
    BattleHudParts hudParts;
};

void BuildWorld(BattleBuild& b) {
    RenderSettings::SetSky(Hex(0x7ec8f2), Hex(0xe6f4fb));
    RenderSettings::SetAmbient(Hex(0x8a96a8));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Math::Euler(55, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // A starting pose, high up and looking straight down. The follow rig has no target until the
    // last step gives it the archer.
    cam->transform()->SetPositionAndRotation({0, 30, -1}, Math::Euler(90, 0, 0));
    b.camera = cam->AddComponent<Camera>();
    const FollowCameraDef& view = b.content->camera;
    b.camera->fieldOfView = view.fieldOfView;
    b.camera->farClipPlane = 200;
    auto* rig = b.rig = cam->AddComponent<CameraFollow>();
    rig->distance = view.distance;
    rig->height = view.height;
    rig->smoothness = view.smoothness;
    cam->AddComponent<CameraShake>()->camera = b.camera;
    // Contact rules belong to the physics system as a whole, not to an object of this scene, so
    // they are set before anything that could collide is built.
    for (const layers::LayerPair& p : layers::kQuietPairs) Physics::IgnoreLayerContacts(p.a, p.b);
}

// The controller's object comes first; the controller is wired into what is built after it.
void BuildController(BattleBuild& b) {
    // Runs after BuildWorld, whose camera it passes on. The content is set here because the HUD
    // step already reads it through the scene data.
    GameObject* o = GameObject::Create("GameController");
    o->tag = "GameController";
    b.controller = o->AddComponent<GameController>();
    b.scene.mainCamera = b.camera;
    b.scene.buildLayer = layers::kBuildLayer;
    b.scene.content = b.content;
}

}  // namespace

// Nothing is built by this call; it returns steps to be run in order, each relying on what earlier
// ones left in the shared BattleBuild. Every step holds a shared pointer to it, so it lives as
// long as the last of them.
std::vector<SceneStep> BattleSceneSteps(const BattleContent& content, const BattleHudDef& hud) {
    auto b = std::make_shared<BattleBuild>();
    b->content = &content;
    b->hud = &hud;
    std::vector<SceneStep> steps;
    steps.push_back([b] {
        BuildWorld(*b);
        BuildController(*b);
    });
    // Each level reloads the scene, so only the map of the level to be played is built.
    steps.push_back([b] {
        const BattleContent& c = *b->content;
        // Goes from the level to be played to the arena it names, and from there to that arena's
        // index in the content.
        const auto arena = static_cast<size_t>(c.ArenaIndex(c.levels[static_cast<size_t>(GameController::LevelToPlay(c))].arena));
        // Sized for all arenas so that indices match the content's. With four arenas and a level
        // on index 2, entries 0, 1 and 3 stay empty.
        b->scene.arenas.resize(c.arenas.size());
        b->scene.arenas[arena] = BuildArena(c.arenas[arena], b->controller);
    });
    steps.push_back([b] {
        b->hudParts = BuildBattleHud(*b->hud, *b->controller, b->scene);
        // The panel component sits on the HUD canvas, so its transform is the parent under which
        // "BattleView" is found.
        b->bar = BuildPowerupBar(b->controller->gameObject(), b->hudParts.panel->transform()->Find("BattleView"), b->content->powerups);
    });
    steps.push_back([b] {
        // Needs the joystick that the HUD step stored in the scene data, so this step cannot move
        // ahead of it.
        PlayerController* archer = BuildArcher(b->content->outfits, b->scene.joystick);
        archer->SetBattle(b->controller);
        b->scene.archer = archer->transform();
        b->bar->SetArcher(archer);
        b->rig->camTarget = archer->transform();
        b->rig->gameController = b->controller;
        b->hudParts.hurt->Watch(*archer);
        BuildLoadedArrowLook(*archer, *b->bar, b->content->powerups);
        b->hudParts.panel->Watch(*b->controller);
        // Must stay last: the scene data is moved away, and anything written to b->scene
        // afterwards would not reach the controller.
        b->controller->SetSceneData(std::move(b->scene));
    });
    return steps;
}
