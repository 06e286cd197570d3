// SPDX-License-Identifier: MIT
// The launcher: command line, window or headless, the main loop; nothing else.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/window/DesktopModule.h"
#include "platform/clock.h"
#include "game/scenes/GameContent.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kDefaultWindowRate = 60;

engine::EngineOptions ToEngineOptions(const LaunchOptions& o, const engine::Replay* replay) {
    engine::EngineOptions e;
    e.headless = o.headless;
    e.seed = replay ? std::optional(replay->header.seed) : o.seed;
    e.dataDir = o.dataDir;
    e.contentDir = o.contentDir;
    e.settingsFile = o.settingsFile;
    e.traceFile = o.traceFile;
    e.newLogRun = true;
    e.awaitWeb = o.awaitWeb;
    if (auto start = Clock::ParseIsoText(o.clock)) e.clockStart = start->milliseconds();
    if (replay && replay->header.clock) e.clockStart = replay->header.clock;
    return e;
}

// A window paces frames to the target rate and measures them; headless runs as fast as it can.
void RunLoop(engine::Engine& engine, const LaunchOptions& o) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.quitRequested() && (!o.frames || engine.frame() < *o.frames)) {
        engine.RunFrame();
        if (engine.headless()) continue;
        int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : kDefaultWindowRate;
        auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
        auto now = Clock::now();
        engine.SetWallDeltaTime(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

// A replay's seed and scene hold; a command line that asks for others is a usage error.
void CheckAgainstReplay(const LaunchOptions& o, const engine::Replay& replay) {
    if (o.seed && *o.seed != replay.header.seed)
        throw DataError("--seed " + std::to_string(*o.seed) + " differs from the replay's seed " +
                        std::to_string(replay.header.seed));
    if (o.sceneGiven && o.scene != replay.header.scene)
        throw DataError("--scene " + o.scene + " differs from the replay's scene " + replay.header.scene);
}

// For a user's timer: no window, no scene; only the reminders that are due.
int DeliverNotifications(const LaunchOptions& o) {
    auto options = ToEngineOptions(o, nullptr);
    options.headless = true;
    options.newLogRun = false;  // a timer's run every few minutes must not push the game's runs out
    engine::Engine engine(options);
    int shown = engine::DeliverDueNotifications(engine);
    std::cout << shown << (shown == 1 ? " reminder" : " reminders") << " shown\n";
    return 0;
}

// Folders that must be there are checked before anything starts, so a typo costs no run.
void CheckPaths(const LaunchOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec))
        throw DataError("--content-dir " + o.contentDir + ": no such folder");
    if (o.screenshotFile.empty()) return;
    fs::path shot(o.screenshotFile);
    if (fs::is_directory(shot, ec)) throw DataError("--screenshot " + o.screenshotFile + ": is a folder");
    fs::path folder = shot.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw DataError("--screenshot " + o.screenshotFile + ": no folder " + folder.string());
}

// Two names of one file (a link, "./"): recording there would overwrite the replay while it plays.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    fs::path first = fs::weakly_canonical(a, ec);
    if (ec) return false;
    fs::path second = fs::weakly_canonical(b, ec);
    return !ec && first == second;
}

int Fail(const std::string& what) {
    std::cerr << "arrowguard: " << OneLine(what) << '\n';
    return kExitFailure;
}

// Everything the run was to leave behind is finished, the save first; each part that failed says
// so in one line.
int ReportOutputs(engine::Engine& engine, const LaunchOptions& o) {
    int status = 0;
    if (auto unsaved = engine::FinishSaving(engine); !unsaved.empty()) status = Fail(unsaved);
    if (auto failure = FinishRecording(engine); !failure.empty())
        status = Fail(o.recordFile + ": the replay cannot be written: " + failure);
    if (!engine.trace().failure().empty())
        status = Fail(o.traceFile + ": the trace cannot be written: " + engine.trace().failure());
    if (!o.screenshotFile.empty() && !engine::WriteScreenshot(engine, o.screenshotFile))
        status = Fail(o.screenshotFile + ": the screenshot cannot be written");
    return status;
}

int Run(const LaunchOptions& o) {
    CheckPaths(o);
    if (o.deliverNotifications) return DeliverNotifications(o);
    if (!o.headless && !engine::DisplayAvailable()) {
        std::cerr << "arrowguard: no display to open a window on (set DISPLAY, or run with --headless)\n";
        return kExitUsage;
    }
    std::optional<engine::Replay> replay;
    if (!o.replayFile.empty()) {
        if (SameFile(o.replayFile, o.recordFile))
            throw DataError("--record " + o.recordFile + " is the replay being played; record to another file");
        replay = engine::ReadReplay(o.replayFile);
        CheckAgainstReplay(o, *replay);
    }
    engine::Engine engine(ToEngineOptions(o, replay ? &*replay : nullptr));
    engine::InstallSystems(engine);
    RegisterGameContent();
    const std::string scene = replay ? replay->header.scene : o.scene;
    if (replay) StartReplay(engine, *replay, !o.frames);
    // Started from the menu, the bot plays a campaign; from the battle, battles only.
    if (o.autoplay) StartAutoplay(engine, scene == "menu");
    if (!o.recordFile.empty()) StartRecording(engine, o.recordFile, scene);
    engine.LoadSceneImmediately(ReplaySceneIndex(scene));
    engine::PrepareFirstFrame(engine);
    RunLoop(engine, o);
    return ReportOutputs(engine, o);
}

}  // namespace

int main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "arrowguard: " << OneLine(parsed.error) << '\n';
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "arrowguard " << ARROWGUARD_VERSION << '\n';
        return 0;
    }
    try {
        return Run(parsed.options);
    } catch (const DataError& e) {
        std::cerr << "arrowguard: " << e.what() << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
