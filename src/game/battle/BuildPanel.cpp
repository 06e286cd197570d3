// SPDX-License-Identifier: MIT
#include "game/battle/BuildPanel.h"

#include "game/battle/GameController.h"
#include "platform/ui.h"

// Subscribes to the build phase's two callback lists, so the outlines and the label change only
// when a choice, a deal or a mode switch is announced.
void BuildPanel::Watch(const GameController& controller) {
    controller.buildPhase().slotChosen.Subscribe(this, &BuildPanel::ShowChosen);
    controller.buildPhase().modeChanged.Subscribe(this, &BuildPanel::ShowMode);
}

void BuildPanel::ShowChosen(int slot) {
    // A slot of -1 matches no index and hides every outline.
    for (size_t i = 0; i < highlights.size(); ++i) highlights[i]->gameObject()->SetActive(static_cast<int>(i) == slot);
}

void BuildPanel::ShowMode(Mode mode) {
    if (modeLabel) modeLabel->text = mode == Mode::BUILDING ? buildingText : removingText;
}
