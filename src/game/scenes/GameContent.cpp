#include "game/scenes/GameContent.h"

#include "platform/scene.h"

namespace {

// Stand-ins until the menu and battle scenes are assembled from content.
std::vector<SceneStep> PlaceholderScene(std::string name) {
    return {[name] { GameObject::Create(name + " root"); }};
}

}  // namespace

void RegisterGameContent() {
    SceneManager::RegisterScene(0, "menu", [] { return PlaceholderScene("menu"); });
    SceneManager::RegisterScene(1, "main", [] { return PlaceholderScene("main"); });
}
