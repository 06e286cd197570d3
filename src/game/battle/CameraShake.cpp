// SPDX-License-Identifier: MIT
#include "game/battle/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace {
// Each frame turns the offset by the golden angle: a jitter that never settles into a line, and
// the same in every run (no draw from the game's random numbers, which replays rely on).
constexpr float kTurnPerFrame = 2.3999632f;
}  // namespace

void CameraShake::Awake() {
    if (!camera) camera = gameObject()->GetComponent<Camera>();
}

CameraShake* CameraShake::OfMainCamera() {
    Camera* cam = Camera::main();
    return cam ? cam->gameObject()->GetComponent<CameraShake>() : nullptr;
}

float CameraShake::Remaining() const { return left_ > 0 && seconds_ > 0 ? amplitude_ * left_ / seconds_ : 0; }

void CameraShake::Kick(float amplitude, float seconds) {
    if (amplitude <= 0 || seconds <= 0 || amplitude <= Remaining()) return;
    amplitude_ = amplitude;
    seconds_ = seconds;
    left_ = seconds;
}

void CameraShake::LateUpdate() {
    if (!camera) return;
    if (left_ <= 0) {
        if (camera->drawOffset != Vector3(0.0f)) camera->drawOffset = Vector3(0.0f);
        return;
    }
    const float reach = Remaining();
    const float angle = kTurnPerFrame * static_cast<float>(step_++);
    camera->drawOffset = Vector3(std::cos(angle), std::sin(angle), 0) * reach;
    left_ = std::max(0.0f, left_ - Time::deltaTime());
}
