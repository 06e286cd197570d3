// SPDX-License-Identifier: MIT
#pragma once
// Game controllers through SDL's game-controller mapping: the first one plugged in steers with its
// left stick and presses buttons; B and Back also count as the back key.

#include "platform/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputState;

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Handles a controller event; returns false for any other event.
    bool Handle(const SDL_Event& e, InputState& in);

    /// Stick axes (SDL's -32768..32767, y down) to x right / y up in [-1, 1], with a radial dead
    /// zone so a resting stick never creeps, rescaled so full travel still gives length 1.
    static Vector2 StickWithDeadZone(int rawX, int rawY);

private:
    void Open(int deviceIndex);
    void Close();
    bool started_ = false;
    _SDL_GameController* pad_ = nullptr;
    int instanceId_ = -1;
    int rawX_ = 0;
    int rawY_ = 0;
};

}  // namespace engine
