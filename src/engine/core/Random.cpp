// SPDX-License-Identifier: MIT
#include <random>

#include "engine/core/Engine.h"
#include "platform/random.h"

namespace Random {

int Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine::Engine::Current().random());
}

float Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution is half-open; the closed range includes the upper end.
    std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
    return std::min(d(engine::Engine::Current().random()), max);
}

}  // namespace Random
