// SPDX-License-Identifier: MIT
#include "engine/core/InputState.h"

#include "engine/core/Engine.h"
#include "platform/input.h"

namespace engine {

// The back key's held state carries over; its press edge does not.
void InputState::BeginFrame() {
    down = up = backDown = false;
    back = backHeld_;
    padDown = 0;
}

void InputState::Press(Vector2 screen) {
    if (devicesIgnored) return;
    position = screen;
    if (!held) down = true;
    held = true;
}

void InputState::Move(Vector2 screen) {
    if (!devicesIgnored) position = screen;
}

void InputState::Release(Vector2 screen) {
    if (devicesIgnored) return;
    position = screen;
    if (held) up = true;
    held = false;
}

void InputState::Back() {
    if (devicesIgnored) return;
    if (!backHeld_) backDown = true;
    back = backHeld_ = true;
}

// Held for the rest of this frame, so a press and release within one frame still counts once.
void InputState::BackRelease() {
    if (!devicesIgnored) backHeld_ = false;
}

namespace {
bool IsBackButton(PadButton button) { return button == PadButton::East || button == PadButton::Back; }
}  // namespace

// A controller's East and Back buttons are the back key too.
void InputState::PadPress(PadButton button) {
    if (devicesIgnored) return;
    padDown |= 1u << static_cast<unsigned>(button);
    padHeld |= 1u << static_cast<unsigned>(button);
    if (IsBackButton(button)) Back();
}

void InputState::PadRelease(PadButton button) {
    if (devicesIgnored) return;
    padHeld &= ~(1u << static_cast<unsigned>(button));
    if (IsBackButton(button)) BackRelease();
}

void InputState::SetStick(Vector2 value) {
    if (!devicesIgnored) stick = value;
}

void InputState::Set(std::optional<Vector2> pointer, bool backKey, Vector2 stickValue, unsigned pads) {
    down = pointer && !held;
    up = !pointer && held;
    held = pointer.has_value();
    if (pointer) position = *pointer;
    backDown = backKey && !backHeld_;
    back = backHeld_ = backKey;
    stick = stickValue;
    padDown = pads;
}

}  // namespace engine

// While an overlay has the input, the game reads a pointer at rest and no keys.
namespace Input {
namespace {
const engine::InputState& State() { return engine::Engine::Current().input(); }
bool Game(bool value) { return value && !State().captured(); }
}  // namespace
bool PointerDown() { return Game(State().down); }
bool PointerHeld() { return Game(State().held); }
bool PointerUp() { return Game(State().up); }
Vector2 PointerPosition() { return State().position; }
bool BackKeyDown() { return Game(State().backDown); }
bool BackKeyHeld() { return Game(State().back); }
}  // namespace Input

namespace Gamepad {
Vector2 LeftStick() {
    const engine::InputState& in = engine::Engine::Current().input();
    return in.captured() ? Vector2(0.0f) : in.stick;
}
bool ButtonDown(PadButton button) {
    const engine::InputState& in = engine::Engine::Current().input();
    return !in.captured() && in.PadDown(button);
}
bool ButtonHeld(PadButton button) {
    const engine::InputState& in = engine::Engine::Current().input();
    return !in.captured() && in.PadHeld(button);
}
}  // namespace Gamepad

namespace Screen {
int width() { return engine::Engine::Current().screenWidth(); }
int height() { return engine::Engine::Current().screenHeight(); }
}  // namespace Screen
