// SPDX-License-Identifier: MIT
#include "engine/window/KeyboardStick.h"

namespace engine {

bool KeyboardStick::Set(Key key, bool down) {
    const unsigned bit = 1u << static_cast<unsigned>(key);
    const Vector2 before = value();
    held_ = down ? (held_ | bit) : (held_ & ~bit);
    // A key that is already held leaves the direction equal, so this gives false.
    return value() != before;
}

Vector2 KeyboardStick::value() const {
    auto held = [&](Key k) { return (held_ >> static_cast<unsigned>(k)) & 1u ? 1.0f : 0.0f; };
    Vector2 v(held(Key::Right) - held(Key::Left), held(Key::Up) - held(Key::Down));
    // Normalizing zero would divide by zero; Up with Right, (1, 1), becomes about (0.71, 0.71).
    return v == Vector2(0.0f) ? v : glm::normalize(v);
}

}  // namespace engine
