#pragma once
// The primary pointer (mouse button 0 or the first finger) and the back key.
// Screen positions are pixels with the origin at the bottom-left corner.

#include "platform/math.h"

namespace Input {
bool PointerDown();  // went down in this frame
bool PointerHeld();  // is down now
bool PointerUp();    // went up in this frame
Vector2 PointerPosition();
bool BackKeyDown();  // Escape on the desktop, the back key on a phone
}  // namespace Input

namespace Screen {
int width();
int height();
}  // namespace Screen
