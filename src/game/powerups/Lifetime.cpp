// SPDX-License-Identifier: MIT
#include "game/powerups/Lifetime.h"

// Leaves the countdown to the engine's delayed destroy, without a routine.
void Lifetime::Start() { Destroy(gameObject(), lifetime); }
