// SPDX-License-Identifier: MIT
// The desktop build as a player meets it: a game controller, the start without a display, a quiet
// terminal, and full screen kept between runs.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Setup.h"
#include "engine/window/Gamepads.h"
#include "engine/window/Screen.h"
#include "game/battle/GameController.h"
#include "game/player/Joystick.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"
#include "support/Harness.h"
#include "support/OffscreenTest.h"
#include "support/ScopedEnv.h"
#include "support/SetenvWatch.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The launcher as a program, with `env` setting or clearing its environment first.
Outcome Launch(const fs::path& dir, const std::string& env, const std::string& args) {
    std::string command = "env " + env + " '" + (fs::path(ARROWGUARD_BIN_DIR) / "arrowguard").string() + "' " +
                          args + " --data-dir '" + (dir / "save").string() + "' --settings '" +
                          test::OfflineSettings().string() + "' >/dev/null 2>'" +
                          (dir / "err").string() + "' </dev/null";
    int raw = std::system(command.c_str());
    std::ifstream in(dir / "err");
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

class DesktopLaunchTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("launcher");
    ~DesktopLaunchTest() override { fs::remove_all(dir); }
};

TEST_F(DesktopLaunchTest, WithoutADisplayAWindowedStartSaysSoInOneLineAndExits2) {
    Outcome r = Launch(dir, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 2");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// The window opens while the game loads; when it cannot, the start still stops, with one line.
TEST_F(DesktopLaunchTest, AWindowWithoutGlStopsTheStartWithOneLineAndExit1) {
    Outcome r = Launch(dir, "SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0", "--frames 2");
    EXPECT_EQ(r.status, 1) << r.err;
    std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_EQ(last.rfind("arrowguard: cannot open a window with OpenGL ES 3.0 or OpenGL 3.3", 0), 0u) << r.err;
}

// Libraries' own messages (the sound system probing for a card, the GL driver) go to the log file;
// what the terminal shows is the game's own lines, each of which the log holds too.
TEST_F(DesktopLaunchTest, AWindowedStartShowsOnlyTheGamesOwnLines) {
    // A window's GL driver leaves blocks of its own behind; the leak checker looks away from them.
    Outcome r = Launch(dir, "-u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", "--frames 3");
    if (r.status != 0 && r.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> logged = Lines(dir / "save" / "arrowguard.log");
    std::set<std::string> log;
    // The log's lines start with the time they were written: "2026-12-26T01:02:03.456Z ".
    for (const std::string& line : logged) log.insert(line.size() > 25 && line[24] == ' ' ? line.substr(25) : line);
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) EXPECT_TRUE(log.count(line)) << "not the game's: " << line;
    // The window opens on a thread of its own while the rest starts; its line and the lines
    // logged meanwhile reach the terminal all the same.
    EXPECT_NE(r.err.find("video: offscreen"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("social: initialising"), std::string::npos) << r.err;
}

TEST(GamepadStick, DeadZoneAndRescaledTravel) {
    struct Case {
        int x, y;
        Vector2 expected;
    } cases[] = {
        {0, 0, {0, 0}},
        {5000, -5000, {0, 0}},          // resting drift inside the dead zone
        {32767, 0, {1, 0}},             // full right
        {0, -32768, {0, 1}},            // SDL's y points down: pushed up is +y
        {0, 32767, {0, -1}},
        {16384, 0, {(0.5f - 0.25f) / 0.75f, 0}},
    };
    for (const Case& c : cases) {
        Vector2 v = engine::Gamepads::StickWithDeadZone(c.x, c.y);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.x << "," << c.y;
    }
}

class GamepadUiTest : public ::testing::Test {
protected:
    test::Harness h;
    std::vector<std::string> clicks;
    Button* start = nullptr;
    Button* hiddenStart = nullptr;
    Button* powerup = nullptr;

    Button* Make(GameObject* canvas, const std::string& name, PadButton pad) {
        Button* b = ui::MakeButton(canvas->transform(), name, name, Color(1), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, 30);
        b->BindGamepad(pad);
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void SetUp() override {
        h.LoadScene([this] {
            GameObject* canvas = ui::MakeCanvas("PadCanvas");
            hiddenStart = Make(canvas, "Hidden", PadButton::South);
            start = Make(canvas, "Start", PadButton::South);
            powerup = Make(canvas, "Powerup", PadButton::West);
        });
        h.Step();
    }
};

TEST_F(GamepadUiTest, APadButtonClicksTheActiveInteractableButtonBoundToIt) {
    h.PadPress(PadButton::South);
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});  // the one made last of the two bound to A

    start->gameObject()->SetActive(false);
    h.PadPress(PadButton::South);
    EXPECT_EQ(clicks.back(), "Hidden");

    powerup->SetInteractable(false);
    clicks.clear();
    h.PadPress(PadButton::West);
    h.PadPress(PadButton::North);  // bound to nothing
    EXPECT_TRUE(clicks.empty());
}

// The whole loop with a controller and no pointer: play from the menu, START the fight, the power-ups
// on the bar, and back to the menu.
TEST(GamepadPlayTest, AControllerPlaysFromTheMenuIntoTheFightAndBack) {
    test::Harness h{{.registerGameContent = true}};
    h.LoadScene("menu");
    h.Step(3);
    h.PadPress(PadButton::South);
    ASSERT_TRUE(h.StepUntil([] { return SceneManager::ActiveSceneName() == "main"; }, 20));
    h.Step(3);
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->gameState(), GameState::CREATING);
    h.PadPress(PadButton::Start);  // START; South paints in the build phase
    EXPECT_NE(gc->gameState(), GameState::CREATING);
    h.Step(5);  // the battle view shows the bar

    std::vector<PadButton> bar;
    for (auto& o : h.engine().objects())
        if (auto* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled() && o->transform()->parent() &&
                                                 o->transform()->parent()->gameObject()->name == "PowerupBar")
            if (b->gamepadButton()) bar.push_back(*b->gamepadButton());
    EXPECT_EQ(bar, (std::vector<PadButton>{PadButton::West, PadButton::North, PadButton::RightShoulder}));

    h.PadPress(PadButton::East);
    EXPECT_TRUE(h.StepUntil([] { return SceneManager::ActiveSceneName() == "menu"; }, 10));
}

class FullscreenTest : public test::OffscreenTest {
protected:
    engine::Screen* Window() { return engine_->GetSystem<engine::Screen>(); }
    void Restart() {
        engine_.reset();
        engine::EngineOptions o;
        o.headless = false;
        o.dataDir = dir_;
        o.settingsFile = test::OfflineSettings().string();
        o.logToStderr = false;
        engine_ = std::make_unique<engine::Engine>(o);
        engine::InstallSystems(*engine_);
    }
};

TEST_F(FullscreenTest, TheChoiceIsTakenAgainAtTheNextStart) {
    ASSERT_FALSE(Window()->fullscreen());
    Window()->ToggleFullscreen();
    ASSERT_TRUE(Window()->fullscreen());
    Restart();
    EXPECT_TRUE(Window()->fullscreen());
    Window()->ToggleFullscreen();
    Restart();
    EXPECT_FALSE(Window()->fullscreen());
}

// The game reads no typed text: a window leaves Xlib's compose table empty rather than have it read
// the locale's, unless the player chose a compose file of their own.
TEST_F(FullscreenTest, AWindowLeavesTheComposeTableEmptyUnlessThePlayerChoseOne) {
    const char* chosen = std::getenv("XCOMPOSEFILE");
    ASSERT_NE(chosen, nullptr);
    if (std::string(chosen) != "/dev/null") GTEST_SKIP() << "this run has a compose file of its own: " << chosen;
    test::ScopedEnv mine("XCOMPOSEFILE", "/home/player/.XCompose-mine");
    Restart();
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/player/.XCompose-mine");
}

// The window's class and the compose table are set before the window's thread starts: a setenv on
// that thread once crashed the sound starter's getenv beside it.
TEST_F(FullscreenTest, OpeningAWindowChangesTheEnvironmentOnlyOnTheFirstThread) {
    const int before = test::SetenvCallsOffTheFirstThread();
    Restart();
    (void)Window()->fullscreen();  // waits for the window to be open
    EXPECT_EQ(test::SetenvCallsOffTheFirstThread(), before);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "org.arrowguard.Arrowguard");
}

TEST_F(FullscreenTest, ADamagedRememberedChoiceOpensAWindow) {
    std::ofstream(dir_ / "window.json") << "{\"fullscreen\": \"yes\"";
    Restart();
    EXPECT_FALSE(Window()->fullscreen());
}

// Counts the frames that reached game logic.
class Ticker : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class PauseTest : public test::OffscreenTest {};
class WindowOpeningTest : public test::OffscreenTest {};

// The window module starts loading before the store and the settings are checked, yet a start they
// stop shows no window: the window opens only once they pass.
TEST(WindowOrderTest, SettingsThatStopTheStartStopItBeforeAWindowOpens) {
    test::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    const fs::path dir = test::MakeTempDir("window-order");
    engine::EngineOptions o;
    o.headless = false;
    o.dataDir = dir;
    o.settingsFile = test::WriteSettings(dir, {{"/prefs/desKey", "\"0101010101010101\""}}).string();
    o.logToStderr = false;
    std::string stopped;
    {
        engine::Engine engine(o);
        try {
            engine::InstallSystems(engine);
        } catch (const DataError& e) {
            stopped = e.what();
        }
    }
    EXPECT_NE(stopped.find("desKey"), std::string::npos) << stopped;
    std::ifstream log(dir / "arrowguard.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("video:"), std::string::npos) << "a window opened:\n" << text;
    fs::remove_all(dir);
}

// The first picture needs no controller: the pads open once it is shown, while the menu runs.
TEST_F(WindowOpeningTest, ControllersOpenOnceTheFirstPicturesAreShown) {
    SceneManager::RegisterScene(0, "empty", [] { return std::vector<SceneStep>{}; });
    engine_->LoadSceneImmediately(0);
    engine_->RunFrame();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not on the way to the first picture";
    for (int i = 0; i < 5; ++i) engine_->RunFrame();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no controller support here: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // only the check's own reference
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "open a few frames into the menu";
}

TEST_F(PauseTest, AWindowWithoutFocusHoldsTheGameWhereItWasUntilFocusReturns) {
    Ticker* ticker = nullptr;
    SceneManager::RegisterScene(0, "pause", [&ticker] {
        return std::vector<SceneStep>{[&ticker] { ticker = GameObject::Create("Ticker")->AddComponent<Ticker>(); }};
    });
    engine_->LoadSceneImmediately(0);
    engine_->SetWallDeltaTime(1.0f / 30.0f);
    for (int i = 0; i < 3; ++i) engine_->RunFrame();
    const auto frame = engine_->frame();
    const double time = engine_->time();
    const int updates = ticker->updates;

    engine_->SetPaused(true);
    for (int i = 0; i < 5; ++i) engine_->RunFrame();
    EXPECT_EQ(engine_->frame(), frame);
    EXPECT_EQ(engine_->time(), time);
    EXPECT_EQ(ticker->updates, updates);

    engine_->SetPaused(false);
    engine_->RunFrame();
    EXPECT_EQ(engine_->frame(), frame + 1);
    EXPECT_EQ(ticker->updates, updates + 1);
}

}  // namespace
