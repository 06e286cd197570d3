// SPDX-License-Identifier: MIT
// The menu's frames while its world-time check waits: a service that answers, one that stays silent,
// one that sends 10 MB, and no service at all. The longest frame says whether any frame waited for
// the network; the answer itself arrives on the worker thread.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpSystem.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameContent.h"
#include "platform/animation.h"
#include "support/LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

double Ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

fs::path WriteSettings(const fs::path& dir, const std::string& url) {
    std::ifstream in(fs::path(ARROWGUARD_CONTENT_DIR) / "settings.json");
    nlohmann::json settings = nlohmann::json::parse(in);
    settings["worldTime"]["url"] = url;
    const fs::path file = dir / "settings.json";
    std::ofstream(file) << settings.dump();
    return file;
}

struct Run {
    std::vector<double> frames;
    bool answered = false;
    bool panel = false;
};

// Three seconds of real time in the menu, or until the answer has opened the panel.
Run VisitMenu(const fs::path& dir, const std::string& url) {
    engine::EngineOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.logToStderr = false;
    o.settingsFile = WriteSettings(dir, url);
    engine::Engine e(o);
    engine::InstallSystems(e);
    RegisterGameContent();
    e.LoadSceneImmediately(0);
    Run run;
    const auto end = WallClock::now() + std::chrono::seconds(3);
    MainMenu* menu = nullptr;
    for (auto& obj : e.objects())
        if (auto* m = obj->GetComponent<MainMenu>()) menu = m;
    while (WallClock::now() < end && !run.panel) {
        const auto f0 = WallClock::now();
        e.RunFrame();
        run.frames.push_back(Ms(WallClock::now() - f0));
        run.answered = engine::HttpSystem::Find()->pending() == 0;
        run.panel = menu->menuAnimator->GetInteger("Menu") == MainMenu::kRewardScreen;
    }
    return run;
}

void Report(const char* name, const Run& run) {
    std::vector<double> sorted = run.frames;
    std::sort(sorted.begin(), sorted.end());
    // The first frame starts the scene; the check's frames are the ones after it.
    const double longest = sorted.size() > 1 ? *std::max_element(run.frames.begin() + 1, run.frames.end()) : 0;
    std::printf("%-22s %4zu frames, median %.2f ms, longest after the first %.2f ms, first %.1f ms; %s%s\n", name,
                run.frames.size(), sorted[sorted.size() / 2], longest, run.frames.front(),
                run.answered ? "answered" : "still waiting", run.panel ? ", panel open" : "");
}

}  // namespace

int main() {
    struct Case {
        const char* name;
        test::HttpReply reply;
        bool closed = false;
    };
    const Case cases[] = {
        {"service answers", {.body = test::WorldTimeAnswer("2026-12-23T10:15:00+00:00")}},
        {"service silent", {.mode = test::HttpReply::Mode::Silent}},
        {"service sends 10 MB", {.mode = test::HttpReply::Mode::Huge}},
        {"no service", {}, true},
    };
    for (const Case& c : cases) {
        const fs::path dir = fs::temp_directory_path() / ("arrowguard-daily-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        {
            test::LocalHttpServer server(c.reply);
            const std::string url =
                c.closed ? "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()) + "/" : server.Url();
            Report(c.name, VisitMenu(dir, url));
        }
        fs::remove_all(dir);
    }
}
