// SPDX-License-Identifier: MIT
#include "engine/window/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/InputState.h"

namespace engine {
namespace {

// Measured on the stick's whole length, not per axis, so a slight sideways push still counts while
// the stick is pushed well up.
constexpr float kDeadZone = 0.25f;

// Buttons not listed give nullopt: Handle still consumes their events but passes nothing on to the
// input.
std::optional<PadButton> ToPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return std::nullopt;
    }
}

}  // namespace

// Without the controller subsystem (no joystick support here) the game plays with the pointer only.
Gamepads::Gamepads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

Gamepads::~Gamepads() {
    // The pad is closed while the subsystem it belongs to still runs. SDL counts starts of a
    // subsystem, so only a start that succeeded is matched by a quit.
    Close();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Vector2 Gamepads::StickWithDeadZone(int rawX, int rawY) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    Vector2 v(std::clamp(rawX / 32767.0f, -1.0f, 1.0f), std::clamp(-rawY / 32767.0f, -1.0f, 1.0f));
    float length = glm::length(v);
    // Returning here also keeps a centred stick from dividing by a zero length below.
    if (length <= kDeadZone) return Vector2(0.0f);
    // A length of 0.625 becomes (0.625 - 0.25) / 0.75 = 0.5; a diagonal longer than 1 is cut to 1.
    float scaled = std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
    return v * (scaled / length);
}

void Gamepads::Open(int deviceIndex) {
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    // The device index serves only for opening; later events name the pad by its instance id.
    if (pad_) instanceId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
}

void Gamepads::Close() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    // No pad has the id -1, so events from controllers that are not open fail the comparisons in
    // Handle.
    instanceId_ = -1;
    rawX_ = rawY_ = 0;
}

bool Gamepads::Handle(const SDL_Event& e, InputState& in) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == instanceId_) {
                Close();
                // A removed pad sends no more axis events, so its last direction would otherwise
                // stay set.
                in.SetStick(Vector2(0.0f));
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != instanceId_) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) rawX_ = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) rawY_ = e.caxis.value;
            // An event carries one axis; the other comes from its last kept raw value.
            in.SetStick(StickWithDeadZone(rawX_, rawY_));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.which != instanceId_) return true;
            if (auto b = ToPadButton(e.cbutton.button)) in.PadPress(*b);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != instanceId_) return true;
            if (auto b = ToPadButton(e.cbutton.button)) in.PadRelease(*b);
            return true;
        default: return false;
    }
}

}  // namespace engine
