// SPDX-License-Identifier: MIT
#pragma once
// The floating on-screen joystick: appears under the finger, keeps its knob within a radius of the
// base, and publishes a direction of length 0 or 1 for the archer. A game controller's left stick
// steers while no finger is down. The stick reads the pointer once a frame: in its own Update or at
// the first Direction() of the frame, whichever comes first, so the archer never steers by last
// frame's finger whatever order the two were created in.

#include <cstdint>

#include "platform/scene.h"

class RectTransform;

class Joystick : public Component {
public:
    RectTransform* center = nullptr;  // the base
    RectTransform* knob = nullptr;
    float range = 0.5f;          // knob travel as a fraction of the base's width
    bool fixedJoystick = false;  // the base stays at the press point instead of trailing the finger
    Vector2 direction{0.0f};     // (0, 0) or a unit vector; x screen right, y screen up

    void CanControll(bool value) { canControll = value; }
    /// This frame's `direction`, brought up to date first when the stick has not yet read the pointer.
    Vector2 Direction();

protected:
    void Start() override;
    void Update() override;

private:
    bool CanControll() const { return canControll; }
    void ReadOncePerFrame();
    void Read();
    void ShowHide(bool state);
    void Drag(Vector2 pointer);
    void StickDirection();

    Vector2 start{0.0f};
    bool canControll = false;
    std::int64_t readFrame_ = -1;
};
