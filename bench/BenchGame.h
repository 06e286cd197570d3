// SPDX-License-Identifier: MIT
#pragma once
// What the headless game benchmarks share: a real engine with the game's content, in a data dir of
// its own that goes with it, and the figures they print.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/GameContent.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// The value at fraction `p` of the sorted values (0.5 the median, 1 the largest).
inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

template <class T>
T* Find(engine::Engine& e) {
    for (auto& o : e.objects())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}

/// Seed 1, no log on stderr, the game's scenes and templates registered.
class Game {
public:
    explicit Game(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("arrowguard-" + name + "-bench-" + std::to_string(std::random_device{}()))) {
        engine::EngineOptions o;
        o.dataDir = dir_;
        o.seed = 1;
        o.logToStderr = false;
        engine_ = std::make_unique<engine::Engine>(o);
        engine::InstallSystems(*engine_);
        RegisterGameContent();
    }
    ~Game() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }

    /// The battle scene at stored level index `level`, after its first frame.
    void LoadBattle(int level) {
        ProtectedPrefs::SetInt("activityplay", level);
        engine_->LoadSceneImmediately(1);
        engine_->RunFrame();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
