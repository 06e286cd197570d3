// SPDX-License-Identifier: MIT
#include "game/powerups/Disable.h"

// Started from Start, which runs once: showing the object again later does not hide it again.
void Disable::Start() { StartRoutine(HideLater()); }

Routine Disable::HideLater() {
    co_await WaitForSeconds(timer);
    gameObject()->SetActive(false);
}
