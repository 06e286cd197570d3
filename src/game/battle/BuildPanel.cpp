#include "game/battle/BuildPanel.h"

#include "game/battle/GameController.h"
#include "platform/ui.h"

void BuildPanel::LateUpdate() {
    if (!controller || controller->gameState != GameState::CREATING) return;
    const auto& kinds = controller->level[static_cast<size_t>(controller->currentLevel)].obstracles;
    const std::string& chosen = kinds[static_cast<size_t>(controller->currentObstracle)].icon;
    for (size_t i = 0; i < highlights.size() && i < controller->slotPanel.size(); ++i)
        highlights[i]->gameObject()->SetActive(controller->slotPanel[i]->sprite == chosen);
    if (modeLabel) modeLabel->text = controller->buildMode == Mode::BUILDING ? "BUILD" : "REMOVE";
}
