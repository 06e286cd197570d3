// SPDX-License-Identifier: MIT
#include "game/battle/WaveBanner.h"

#include <cmath>

#include "game/battle/GameController.h"
#include "game/content/TextFill.h"
#include "platform/ui.h"

namespace {
constexpr float kCountFrom = 3;
constexpr float kBannerSeconds = 1.5f;
}  // namespace

void WaveBanner::LateUpdate() {
    if (!label || !gameController) return;
    std::string text = Showing();
    label->gameObject()->SetActive(!text.empty());
    if (!text.empty()) label->text = text;
}

std::string WaveBanner::Showing() {
    const GameController& gc = *gameController;
    const float left = gc.waveCountdown();
    // Rounding up shows 3 for 2.4 seconds left and 1 for 0.2; excluding zero keeps a "0" from
    // appearing.
    if (gc.gameState() == GameState::COUNTING && gc.nextWave() == 0 && left > 0 && left <= kCountFrom)
        return std::to_string(static_cast<int>(std::ceil(left)));
    // Remembering the announced wave starts the clock once per wave; without it each spawning
    // frame would restart the time and hold the banner up.
    if (gc.gameState() == GameState::SPAWNING && bannerWave_ != gc.nextWave()) {
        bannerWave_ = gc.nextWave();
        bannerSince_ = Time::time();
    }
    // -1 means no wave has been announced yet; a win or defeat cuts the banner short.
    if (bannerWave_ < 0 || Time::time() - bannerSince_ > kBannerSeconds || gc.gameState() == GameState::WIN ||
        gc.gameState() == GameState::GAMEOVER)
        return {};
    // Waves count from zero, so index 1 of three fills in 2 and 3.
    std::string text = FillText(waveText, "{wave}", std::to_string(bannerWave_ + 1));
    return FillText(text, "{waves}", std::to_string(gc.Current().waves.size()));
}
