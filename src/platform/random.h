// SPDX-License-Identifier: MIT
#pragma once
// The game's one random generator, seeded from --seed when given.

namespace Random {
/// Uniform integer in [min, max); `min` when the range is empty.
int Range(int min, int max);
/// Uniform float in the closed range [min, max].
float Range(float min, float max);
}  // namespace Random
