#include "engine/core/InputState.h"

#include "engine/core/Engine.h"
#include "platform/input.h"

namespace engine {

void InputState::BeginFrame() {
    down = up = back = false;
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
    if (!devicesIgnored) back = true;
}

// A controller's East and Back buttons are the back key too.
void InputState::PadPress(PadButton button) {
    if (devicesIgnored) return;
    padDown |= 1u << static_cast<unsigned>(button);
    if (button == PadButton::East || button == PadButton::Back) back = true;
}

void InputState::SetStick(Vector2 value) {
    if (!devicesIgnored) stick = value;
}

void InputState::Set(std::optional<Vector2> pointer, bool backKey, Vector2 stickValue, unsigned pads) {
    down = pointer && !held;
    up = !pointer && held;
    held = pointer.has_value();
    if (pointer) position = *pointer;
    back = backKey;
    stick = stickValue;
    padDown = pads;
}

}  // namespace engine

namespace Input {
bool PointerDown() { return engine::Engine::Current().input().down; }
bool PointerHeld() { return engine::Engine::Current().input().held; }
bool PointerUp() { return engine::Engine::Current().input().up; }
Vector2 PointerPosition() { return engine::Engine::Current().input().position; }
bool BackKeyDown() { return engine::Engine::Current().input().back; }
}  // namespace Input

namespace Gamepad {
Vector2 LeftStick() { return engine::Engine::Current().input().stick; }
bool ButtonDown(PadButton button) { return engine::Engine::Current().input().PadDown(button); }
}  // namespace Gamepad

namespace Screen {
int width() { return engine::Engine::Current().screenWidth(); }
int height() { return engine::Engine::Current().screenHeight(); }
}  // namespace Screen
