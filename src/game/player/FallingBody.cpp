// SPDX-License-Identifier: MIT
#include "game/player/FallingBody.h"

#include <algorithm>

namespace {
constexpr float kLyingDegrees = -90;  // onto its back
}

void FallingBody::OnEnable() {
    upright_ = transform()->rotation();
    fallen_ = 0;
}

// Eased in, as a body gives way and then drops.
void FallingBody::Update() {
    if (fallen_ >= 1) return;
    fallen_ = std::min(1.0f, fallen_ + Time::deltaTime() / std::max(seconds, 1e-3f));
    transform()->SetRotation(upright_ * Math::Euler(kLyingDegrees * fallen_ * fallen_, 0, 0));
}
