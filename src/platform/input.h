// SPDX-License-Identifier: MIT
#pragma once
// The primary pointer (mouse button 0 or the first finger) and the back key.
// Screen positions are pixels with the origin at the bottom-left corner.

#include "platform/math.h"

namespace Input {
bool PointerDown();  // went down in this frame
bool PointerHeld();  // is down now
bool PointerUp();    // went up in this frame
Vector2 PointerPosition();
// The back key: Escape on the desktop, the back key on a phone, a controller's East or Back.
bool BackKeyDown();  // went down in this frame
bool BackKeyHeld();  // is down now (or went down and up within this frame)
}  // namespace Input

/// Buttons of a game controller, by position (SDL's game-controller mapping names them).
enum class PadButton { South = 0, East, West, North, RightShoulder, Back, Start };

namespace Gamepad {
/// The left stick, x right and y up, each in [-1, 1]; (0, 0) inside the dead zone or with no pad.
Vector2 LeftStick();
bool ButtonDown(PadButton button);  // went down in this frame
bool ButtonHeld(PadButton button);  // is down now
}  // namespace Gamepad

namespace Screen {
int width();
int height();
}  // namespace Screen
