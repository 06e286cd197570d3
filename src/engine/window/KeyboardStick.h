// SPDX-License-Identifier: MIT
#pragma once
// The arrow keys and WASD as a stick: the keys held give a direction of length 1, as a controller's
// stick pushed all the way, so the archer walks as it does with the on-screen joystick.

#include "platform/math.h"

namespace engine {

class KeyboardStick {
public:
    enum class Key { Up, Down, Left, Right };
    /// A key went down or up; true when the stick's value changed.
    bool Set(Key key, bool down);
    /// x right, y up; length 1 while a direction is held, 0 when none is (or opposite keys cancel).
    Vector2 value() const;
    bool steering() const { return value() != Vector2(0.0f); }

private:
    unsigned held_ = 0;  // one bit per Key
};

}  // namespace engine
