#pragma once
// Pointer and back-key state of one frame, fed by the window or by a script.

#include "platform/math.h"

namespace engine {

class InputState {
public:
    void BeginFrame();  // clears the edges of the previous frame
    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release(Vector2 screen);
    void Back();

    bool down = false;
    bool held = false;
    bool up = false;
    bool back = false;
    Vector2 position{0.0f};
};

}  // namespace engine
