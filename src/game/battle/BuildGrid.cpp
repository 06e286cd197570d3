// SPDX-License-Identifier: MIT
#include "game/battle/BuildGrid.h"

#include "game/battle/GameController.h"

void BuildGrid::Start() {
    if (GameObject* o = GameObject::FindWithTag("GameController")) controller_ = o->GetComponent<GameController>();
}

void BuildGrid::LateUpdate() {
    if (!lines || !controller_) return;
    bool building = controller_->gameState() == GameState::CREATING;
    if (lines->activeSelf() != building) lines->SetActive(building);
}
