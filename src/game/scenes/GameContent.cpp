// SPDX-License-Identifier: MIT
#include "game/scenes/GameContent.h"

#include <memory>

#include "game/content/BattleContent.h"
#include "game/scenes/BattleHud.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleTemplates.h"
#include "game/scenes/MapPictures.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ProfileObjects.h"
#include "game/scenes/ShowcaseScene.h"
#include "platform/scene.h"

namespace {

// The profile services come first: every later component may use them when it is created.
std::vector<SceneStep> WithProfileServices(std::vector<SceneStep> steps,
                                           std::shared_ptr<const std::vector<SoundGroup>> sounds) {
    steps.insert(steps.begin(), [sounds] { AddProfileServicesWith(*sounds); });
    return steps;
}

}  // namespace

void RegisterGameContent() {
    // Read and checked once at start, so a bad file stops the game before the first frame.
    auto battle = std::make_shared<const BattleContent>(BattleContent::Load());
    auto hud = std::make_shared<const BattleHudDef>(BattleHudDef::Load());
    RegisterBattleTemplates(*battle);
    auto sounds = std::make_shared<const std::vector<SoundGroup>>(LoadSoundTable());
    auto menu = std::make_shared<const MenuContent>(MenuContent::Load(battle->arenas));
    RegisterMapPictures(menu->maps);
    SceneManager::RegisterScene(0, "menu", [menu, battle, sounds] {
        return MenuSceneSteps(*menu, battle->outfits, *sounds);
    });
    SceneManager::RegisterScene(1, "main", [battle, hud, sounds] {
        return WithProfileServices(BattleSceneSteps(*battle, *hud), sounds);
    });
    // Not reached from the menu: a fixed scene for the renderer's benchmark and screenshot checks.
    SceneManager::RegisterScene(2, "showcase", ShowcaseScene);
    // Every name a template or scene uses beyond its content file's own fields must exist before play.
    CheckTemplates();
    CheckScenes();
}
