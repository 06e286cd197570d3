// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"
#include "engine/ui/UiHit.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

namespace EventSystem {

// Tests a screen point, or the input's current position, against the UI, and hands a button root
// to the UiSystem, doing nothing when there is none.
bool IsScreenPointOverUI(Vector2 screenPixels) { return engine::HitTest(screenPixels).overUi; }

bool IsPointerOverUI() { return IsScreenPointOverUI(engine::Engine::Current().input().position); }

void SetButtonsUnder(GameObject* root) {
    if (auto* ui = engine::Engine::Find<engine::UiSystem>()) ui->SetButtonsUnder(root);
}

}  // namespace EventSystem
