// SPDX-License-Identifier: MIT
#pragma once
// Pointer and back-key state of one frame, fed by the window, by a script or by a replay.

#include <optional>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

class GameObject;

namespace engine {

class InputState {
public:
    void BeginFrame();  // clears the edges of the previous frame

    // Device events; dropped while `devicesIgnored` is set.
    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release(Vector2 screen);
    void Back();         // the back key went down
    void BackRelease();  // the back key came up
    void PadPress(PadButton button);
    void PadRelease(PadButton button);
    void SetStick(Vector2 value);
    bool PadDown(PadButton button) const { return padDown & (1u << static_cast<unsigned>(button)); }
    bool PadHeld(PadButton button) const { return padHeld & (1u << static_cast<unsigned>(button)); }

    /// Sets this frame's whole state (a replay): the pointer held at `pointer`, or released when
    /// empty (the edges follow from the previous frame's state), the back key, the controller's
    /// stick and the controller buttons that went down.
    void Set(std::optional<Vector2> pointer, bool backKey, Vector2 stickValue = Vector2(0.0f), unsigned pads = 0);

    bool devicesIgnored = false;  // a replay drives the input; the window's devices are not used
    bool down = false;
    bool held = false;
    bool up = false;
    bool back = false;      // the back key is held in this frame (or went down and up within it)
    bool backDown = false;  // the back key went down in this frame
    Vector2 position{0.0f};
    Vector2 stick{0.0f};      // a game controller's left stick, dead zone applied
    unsigned padDown = 0;     // controller buttons that went down this frame, one bit each
    unsigned padHeld = 0;     // controller buttons down now, one bit each (a device's own state)
    /// An overlay that has the input to itself (a showing advertisement): the game reads no pointer,
    /// back key or controller, and only the overlay's buttons can be clicked. Empty: none.
    Ref<GameObject> modal;
    bool captured() const { return static_cast<bool>(modal); }

private:
    bool backHeld_ = false;  // between frames: the back key is down now
};

}  // namespace engine
