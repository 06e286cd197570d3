// SPDX-License-Identifier: MIT
#include "game/player/Joystick.h"

#include "platform/input.h"
#include "platform/ui.h"

void Joystick::Start() { ShowHide(false); }

void Joystick::ShowHide(bool state) {
    if (center) center->gameObject()->SetActive(state);
    if (knob) knob->gameObject()->SetActive(state);
}

void Joystick::Update() { ReadOncePerFrame(); }

Vector2 Joystick::Direction() {
    if (isActiveAndEnabled()) ReadOncePerFrame();
    return direction;
}

void Joystick::ReadOncePerFrame() {
    if (readFrame_ == Time::frameCount()) return;
    readFrame_ = Time::frameCount();
    Read();
}

void Joystick::Read() {
    if (!CanControll()) {
        if (direction != Vector2(0.0f)) {
            direction = Vector2(0.0f);
            ShowHide(false);
        }
        return;
    }
    Vector2 p = Input::PointerPosition();
    if (Input::PointerDown()) {
        ShowHide(true);
        start = p;
        knob->SetPosition(p);
        center->SetPosition(p);
    } else if (Input::PointerHeld()) {
        Drag(p);
    } else if (Input::PointerUp()) {
        ShowHide(false);
        direction = Vector2(0.0f);
    } else {
        StickDirection();
    }
}

// With no finger on the screen a game controller's stick steers, at the same full speed.
void Joystick::StickDirection() {
    Vector2 stick = Gamepad::LeftStick();
    float length = glm::length(stick);
    direction = length > 1e-5f ? stick / length : Vector2(0.0f);
}

// The knob follows the finger up to R from the base; past R a floating base is pulled along.
// R is the base's width times `range` in layout units, turned into pixels with the canvas scale.
void Joystick::Drag(Vector2 pointer) {
    Canvas* canvas = center->canvas();
    float radius = center->size().x * range * (canvas ? canvas->scaleFactor() : 1.0f);
    Vector2 base = center->position();
    Vector2 offset = pointer - base;
    float length = glm::length(offset);
    bool outside = length > radius;
    if (outside) offset *= radius / length;
    Vector2 knobAt = base + offset;
    knob->SetPosition(knobAt);
    if (outside && !fixedJoystick) center->SetPosition(base + (pointer - knobAt));
    float len = glm::length(offset);
    direction = len > 1e-5f ? offset / len : Vector2(0.0f);
}
