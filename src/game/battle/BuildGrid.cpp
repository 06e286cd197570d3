// SPDX-License-Identifier: MIT
#include "game/battle/BuildGrid.h"

#include "game/battle/GameController.h"

// Compares the lines' active state with the CREATING state and switches it only when they differ.
void BuildGrid::LateUpdate() {
    if (!lines || !controller_) return;
    bool building = controller_->gameState() == GameState::CREATING;
    if (lines->activeSelf() != building) lines->SetActive(building);
}
