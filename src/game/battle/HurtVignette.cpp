// SPDX-License-Identifier: MIT
#include "game/battle/HurtVignette.h"

#include <algorithm>
#include <cmath>

#include "game/battle/GameController.h"
#include "game/player/PlayerController.h"
#include "platform/ui.h"

namespace {
constexpr float kPulseSeconds = 0.5f;  // a hit's flash fades over this
constexpr float kBeatsPerSecond = 1.2f;
constexpr float kBeatLow = 0.35f;      // the low-health beat swings between these shares of the full red
constexpr float kBeatHigh = 0.7f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void HurtVignette::Watch(PlayerController& player) {
    health_ = player.health();
    player.healthChanged.Subscribe(this, &HurtVignette::HealthChanged);
}

void HurtVignette::Start() {
    if (vignette) fullAlpha_ = vignette->color.a;
}

void HurtVignette::HealthChanged(float health) {
    if (health < health_) hurtAt_ = Time::time();
    health_ = health;
}

// Nothing once the fight is over: the outcome screen speaks for itself.
bool HurtVignette::Low() const {
    if (!gameController) return false;
    const GameState s = gameController->gameState();
    return health_ < kLowHealth && s != GameState::WIN && s != GameState::GAMEOVER;
}

float HurtVignette::Strength() const {
    const GameState s = gameController ? gameController->gameState() : GameState::CREATING;
    if (s == GameState::WIN || s == GameState::GAMEOVER) return 0;
    float pulse = hurtAt_ < 0 ? 0 : std::max(0.0f, 1 - (Time::time() - hurtAt_) / kPulseSeconds);
    if (!Low()) return pulse;
    const float beat = 0.5f + 0.5f * std::sin(kTwoPi * kBeatsPerSecond * Time::time());
    return std::max(pulse, kBeatLow + (kBeatHigh - kBeatLow) * beat);
}

// Switched off when clear, so a calm fight draws no full-screen layer.
void HurtVignette::LateUpdate() {
    if (warning && warning->activeSelf() != Low()) warning->SetActive(Low());
    if (!vignette) return;
    const float strength = Strength();
    vignette->color.a = fullAlpha_ * strength;
    if (vignette->gameObject()->activeSelf() != (strength > 0)) vignette->gameObject()->SetActive(strength > 0);
}
