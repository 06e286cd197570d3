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
bool BackKeyDown() { return Game(State().back); }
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
}  // namespace Gamepad

namespace Screen {
int width() { return engine::Engine::Current().screenWidth(); }
int height() { return engine::Engine::Current().screenHeight(); }
}  // namespace Screen
