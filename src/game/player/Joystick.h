#pragma once
// The floating on-screen joystick: appears under the finger, keeps its knob within a radius of the
// base, and publishes a direction of length 0 or 1 for the archer. A game controller's left stick
// steers while no finger is down.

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

protected:
    void Start() override;
    void Update() override;

private:
    bool CanControll() const { return canControll; }
    void ShowHide(bool state);
    void Drag(Vector2 pointer);
    void StickDirection();

    Vector2 start{0.0f};
    bool canControll = false;
};
