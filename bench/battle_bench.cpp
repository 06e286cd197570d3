// SPDX-License-Identifier: MIT
// Headless battle frames: a crowded late level after the start button, with zombies spawning at
// the portals and the archer walking. Prints the median and 99th percentile of one frame, and the
// start button's walkable-surface rebuild.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Engine.h"
#include "game/battle/GameController.h"
#include "game/player/Joystick.h"
#include "support/GameControllerProbe.h"

namespace {

using bench::Clock;
using bench::Ms;
using bench::Percentile;

}  // namespace

int main() {
    {
        bench::Game game("battle");
        engine::Engine& e = game.engine();
        game.LoadBattle(48);
        GameController* gc = bench::Find<GameController>(e);
        auto bakeStart = Clock::now();
        gc->StartLevel();
        double bake = Ms(Clock::now() - bakeStart);
        GameControllerProbe::SetWaveCountdown(*gc, 0);
                std::vector<double> frames;
        for (int i = 0; i < 900; ++i) {
            gc->sceneData().joystick->direction = Vector2(std::sin(i * 0.02f), std::cos(i * 0.02f));
            auto t0 = Clock::now();
            e.RunFrame();
            frames.push_back(Ms(Clock::now() - t0));
        }
        std::printf("level index 48, %zu enemies alive at the end\n", gc->enemys().size());
        std::printf("start button (walkable surface rebuild included): %.1f ms\n", bake);
        std::printf("headless frame: median %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames\n",
                    Percentile(frames, 0.5), Percentile(frames, 0.99), Percentile(frames, 1.0), frames.size());
    }
    return 0;
}
