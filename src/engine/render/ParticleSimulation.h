// SPDX-License-Identifier: MIT
#pragma once
// Advances the particles of every active effect by one frame (in the animation stage, headless too).

namespace engine {
void StepParticles(float dt);
}
