// SPDX-License-Identifier: MIT
// Headless fast-forward with the playtesting bot at the controls: for a few levels, one whole
// level from the build view to the first outcome, timed against the wall clock. One line a level:
//   level=N outcome=won|lost|unfinished game_s=X wall_s=Y game_s_per_wall_s=Z
// and a last line with the figures over all the levels played.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/replay/DrivenInput.h"
#include "game/battle/GameController.h"
#include "game/bot/Autoplayer.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/GameContent.h"
#include "platform/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevels[] = {1, 10, 25, 40, 56};
constexpr int kMostFrames = 30 * 400;  // a level that has not ended by then counts as unfinished

struct Result {
    std::string outcome = "unfinished";
    double gameSeconds = 0, wallSeconds = 0;
};

GameController* Controller() {
    GameObject* o = GameObject::FindWithTag("GameController");
    return o ? o->GetComponent<GameController>() : nullptr;
}

Result PlayLevel(int level, const std::filesystem::path& dataDir) {
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = dataDir;
    options.logToStderr = false;
    engine::Engine engine(options);
    engine::InstallSystems(engine);
    RegisterGameContent();
    auto bot = std::make_shared<Autoplayer>();
    engine.AddSystem(std::make_unique<engine::DrivenInput>(engine, [bot] {
        Autoplayer::Input in = bot->Decide();
        return engine::DrivenFrame{in.pointer, in.back};
    }));
    ProtectedPrefs::SetInt("activityplay", level - 1);
    engine.LoadSceneImmediately(1);
    Result r;
    const auto start = Clock::now();
    int frames = 0;
    for (; frames < kMostFrames; ++frames) {
        engine.RunFrame();
        GameController* gc = Controller();
        if (gc && gc->gameState() == GameState::WIN) r.outcome = "won";
        if (gc && gc->gameState() == GameState::GAMEOVER) r.outcome = "lost";
        if (r.outcome != "unfinished") break;
    }
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.gameSeconds = frames / 30.0;
    return r;
}

}  // namespace

int main() {
    double game = 0, wall = 0;
    for (int level : kLevels) {
        const auto dir = std::filesystem::temp_directory_path() / ("arrowguard-bot-bench-" + std::to_string(level));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Result r = PlayLevel(level, dir);
        std::filesystem::remove_all(dir);
        game += r.gameSeconds;
        wall += r.wallSeconds;
        std::printf("level=%d outcome=%s game_s=%.1f wall_s=%.3f game_s_per_wall_s=%.0f\n", level, r.outcome.c_str(),
                    r.gameSeconds, r.wallSeconds, r.gameSeconds / r.wallSeconds);
    }
    std::printf("all game_s=%.1f wall_s=%.3f game_s_per_wall_s=%.0f\n", game, wall, game / wall);
    return 0;
}
