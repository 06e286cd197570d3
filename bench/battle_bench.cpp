// Headless battle frames: a crowded late level after the start button, with zombies spawning at
// the portals and the archer walking. Prints the median and 99th percentile of one frame, and the
// start button's walkable-surface rebuild.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "game/battle/GameController.h"
#include "game/player/Joystick.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/GameContent.h"
#include "support/GameControllerProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

GameController* Controller(engine::Engine& e) {
    for (auto& o : e.objects())
        if (auto* gc = o->GetComponent<GameController>()) return gc;
    return nullptr;
}

}  // namespace

int main() {
    auto dir = std::filesystem::temp_directory_path() / ("arrowguard-battle-bench-" + std::to_string(std::random_device{}()));
    {
        engine::EngineOptions o;
        o.dataDir = dir;
        o.seed = 1;
        o.logToStderr = false;
        engine::Engine e(o);
        engine::InstallSystems(e);
        RegisterGameContent();
        ProtectedPrefs::SetInt("activityplay", 48);
        e.LoadSceneImmediately(1);
        e.RunFrame();
        GameController* gc = Controller(e);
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
    std::filesystem::remove_all(dir);
    return 0;
}
