// SPDX-License-Identifier: MIT
#include "game/battle/BlastShake.h"

#include "game/battle/CameraShake.h"

// Each enabling kicks the main camera's shake, if one is found.
void BlastShake::OnEnable() {
    if (CameraShake* shake = CameraShake::OfMainCamera()) shake->Kick(amplitude, seconds);
}
