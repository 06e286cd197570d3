#include "game/scenes/GameContent.h"

#include <memory>

#include "game/scenes/BattleContent.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleTemplates.h"
#include "game/scenes/ProfileObjects.h"
#include "game/scenes/ShowcaseScene.h"
#include "game/scenes/TitleScene.h"
#include "platform/scene.h"

namespace {

// The profile services come first: every later component may use them when it is created.
std::vector<SceneStep> WithProfileServices(std::vector<SceneStep> steps) {
    steps.insert(steps.begin(), AddProfileServices);
    return steps;
}

}  // namespace

void RegisterGameContent() {
    // Read and checked once at start, so a bad file stops the game before the first frame.
    auto battle = std::make_shared<const BattleContent>(BattleContent::Load());
    RegisterBattleTemplates(*battle);
    LoadSoundTable();
    SceneManager::RegisterScene(0, "menu", TitleSceneSteps);
    SceneManager::RegisterScene(1, "main", [battle] { return WithProfileServices(BattleSceneSteps(*battle)); });
    // Not reached from the menu: a fixed scene for the renderer's benchmark and screenshot checks.
    SceneManager::RegisterScene(2, "showcase", ShowcaseScene);
}
