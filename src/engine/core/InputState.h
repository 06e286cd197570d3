#pragma once
// Pointer and back-key state of one frame, fed by the window, by a script or by a replay.

#include <optional>

#include "platform/input.h"
#include "platform/math.h"

namespace engine {

class InputState {
public:
    void BeginFrame();  // clears the edges of the previous frame

    // Device events; dropped while `devicesIgnored` is set.
    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release(Vector2 screen);
    void Back();
    void PadPress(PadButton button) { padDown |= 1u << static_cast<unsigned>(button); }
    bool PadDown(PadButton button) const { return padDown & (1u << static_cast<unsigned>(button)); }

    /// Sets this frame's whole state (a replay): the pointer held at `pointer`, or released when
    /// empty; the edges follow from the previous frame's state.
    void Set(std::optional<Vector2> pointer, bool backKey);

    bool devicesIgnored = false;  // a replay drives the input; the window's pointer is not used
    bool down = false;
    bool held = false;
    bool up = false;
    bool back = false;
    Vector2 position{0.0f};
    Vector2 stick{0.0f};      // a game controller's left stick, dead zone applied
    unsigned padDown = 0;     // controller buttons that went down this frame, one bit each
};

}  // namespace engine
