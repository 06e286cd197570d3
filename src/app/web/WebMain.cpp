// SPDX-License-Identifier: MIT
// The launcher in the browser: the page hands over the command line (web/page.js reads it from
// the address: ?seed=7&trace=1), the saves are already loaded from IndexedDB into /saves
// (web/pre.js), and the browser calls one frame per display refresh.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/ui/Translation.h"
#include "engine/web/WebHaptics.h"
#include "engine/web/WebNotificationPermission.h"
#include "game/scenes/GameContent.h"
#include "platform/clock.h"
#include "platform/ui.h"

namespace {

constexpr const char* kSaves = "/saves";
constexpr const char* kTrace = "/tmp/trace.jsonl";

// The canvas's size on the page, in CSS pixels: the page lays it out (portrait, with side bars on
// a landscape screen).
EM_JS(int, web_canvas_width, (), { return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width)); });
EM_JS(int, web_canvas_height, (), { return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height)); });
EM_JS(void, web_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });
EM_JS(void, web_failed, (const char* why), { if (Module.onFailure) Module.onFailure(UTF8ToString(why)); });

struct Game {
    std::unique_ptr<engine::Engine> engine;
    double last = 0;
    bool shown = false;
};

Game& TheGame() {
    static Game game;
    return game;
}

engine::EngineOptions ToEngineOptions(const LaunchOptions& o) {
    engine::EngineOptions e;
    e.headless = false;
    e.seed = o.seed;
    e.dataDir = kSaves;
    e.traceFile = o.traceFile.empty() ? std::string() : kTrace;
    e.screenWidth = web_canvas_width();
    e.screenHeight = web_canvas_height();
    if (auto start = Clock::ParseIsoText(o.clock)) e.clockStart = start->milliseconds();
    return e;
}

// The browser paces the frames (one per display refresh); the game measures them.
void Frame() {
    Game& g = TheGame();
    g.engine->RunFrame();
    double now = emscripten_get_now();
    g.engine->SetWallDeltaTime(static_cast<float>((now - g.last) / 1000.0));
    g.last = now;
    if (!g.shown) {
        g.shown = true;
        web_first_frame();
    }
}

void Start(const LaunchOptions& o) {
    Game& g = TheGame();
    g.engine = std::make_unique<engine::Engine>(ToEngineOptions(o));
    engine::Engine& e = *g.engine;
    engine::InstallSystems(e);
    if (auto* haptics = e.GetSystem<engine::HapticsSystem>()) haptics->SetDevice(std::make_unique<engine::WebHaptics>());
    e.AddSystem(std::make_unique<engine::WebNotificationPermission>());
    RegisterGameContent();
    if (o.autoplay) StartAutoplay(e);
    e.LoadSceneImmediately(ReplaySceneIndex(o.scene));
    engine::PrepareFirstFrame(e);
    g.last = emscripten_get_now();
}

}  // namespace

namespace {

// The labels the screen shows now, one a line, each passed through `as`.
template <typename As>
const char* ShownTexts(std::string& shown, As as) {
    shown.clear();
    Game& g = TheGame();
    if (!g.engine) return shown.c_str();
    for (const auto& object : g.engine->objects()) {
        if (!object->activeInHierarchy()) continue;
        const Text* label = object->GetComponent<Text>();
        if (!label || !label->enabled() || label->text.empty()) continue;
        shown += as(label->text);
        shown += '\n';
    }
    return shown.c_str();
}

}  // namespace

/// The labels the screen shows now, one a line, in the English the game sets them: for the page's
/// own tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arrowguard_shown_texts() {
    static std::string shown;
    return ShownTexts(shown, [](const std::string& text) { return text; });
}

/// The same labels as a player reads them, in the interface's language: for tools that read the
/// screen aloud.
extern "C" EMSCRIPTEN_KEEPALIVE const char* arrowguard_drawn_texts() {
    static std::string shown;
    static const engine::Translation translation = engine::Translation::ForEnvironment();
    return ShownTexts(shown, [](const std::string& text) { return translation.Translate(text); });
}

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "emscripten", 0);  // WebAudio: the desktop's search for a sound server has no place here
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    try {
        if (!parsed.error.empty()) throw DataError(parsed.error);
        Start(parsed.options);
    } catch (const std::exception& e) {
        std::cerr << "arrowguard: " << OneLine(e.what()) << '\n';
        web_failed(OneLine(e.what()).c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
