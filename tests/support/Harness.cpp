// SPDX-License-Identifier: MIT
#include "support/Harness.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ReplaySession.h"
#include "engine/Setup.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/scenes/GameContent.h"
#include "support/Settings.h"

namespace test {

// Drives a headless engine frame by frame for tests. The constructor settles the seed, clock,
// folders and settings, builds the engine and its systems, and starts a replay if one is given;
// LoadScene and the Step methods then move the game on. Each input method queues a function on
// ScriptedInput and runs one or more frames, in which ReadInput applies it to the engine's input
// state. Temporary folders are removed by the harness that made them, with MadeFolders sweeping up
// what is left at exit.
std::filesystem::path TreeReplay(std::string_view name) {
    return std::filesystem::path(ARROWGUARD_TEST_REPLAYS) / name;
}

namespace {
// Every folder a test made, removed as the program exits: a failed assertion returns from the test
// before its own clean-up, and gtest still ends the program normally.
class MadeFolders {
public:
    ~MadeFolders() {
        // The error code keeps remove_all from throwing out of a destructor. A folder that its
        // test already removed is no error.
        std::error_code ec;
        for (const auto& dir : dirs_) std::filesystem::remove_all(dir, ec);
    }
    void Add(std::filesystem::path dir) {
        std::lock_guard lock(mutex_);
        dirs_.push_back(std::move(dir));
    }

private:
    std::mutex mutex_;
    std::vector<std::filesystem::path> dirs_;
};
MadeFolders& Made() {
    static MadeFolders made;
    return made;
}
}  // namespace

std::filesystem::path MakeTempDir(std::string_view tag) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("arrowguard-" + std::string(tag) + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    Made().Add(dir);
    return dir;
}

// Scripted events are applied in the input stage of the next frame, after the edges of the
// previous frame are cleared, exactly where the window feeds its events.
namespace {
class ScriptedInput final : public engine::EngineSystem {
public:
    std::vector<std::function<void(engine::InputState&)>> queue;
    void ReadInput() override {
        // The queue is emptied before the events run, so an event that queues another leaves it
        // for the next frame and does not disturb this loop.
        auto events = std::move(queue);
        queue.clear();
        for (auto& ev : events) ev(engine::Engine::Current().input());
    }
};
// Adds the system on first use and returns the same one afterwards, so all input methods share one
// queue.
ScriptedInput& Script(engine::Engine& e) {
    if (auto* s = e.GetSystem<ScriptedInput>()) return *s;
    return *e.AddSystem(std::make_unique<ScriptedInput>());
}
}  // namespace

Harness::Harness(HarnessOptions options) {
    std::optional<engine::Replay> replay;
    // A replay brings its own seed and needs the game's scenes, so both override what the options
    // say.
    if (!options.replayFile.empty()) {
        replay = engine::ReadReplay(options.replayFile);
        options.seed = replay->header.seed;
        options.registerGameContent = true;
    }
    recordFile_ = options.recordFile;
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDir("test");
        ownsDataDir_ = true;
    }
    engine::EngineOptions e;
    e.headless = true;
    e.seed = options.seed;
    e.dataDir = dataDir_;
    e.settingsFile = options.settingsFile;
    if (e.settingsFile.empty()) {
        settingsDir_ = MakeTempDir("settings");
        // Dumping the address as JSON adds the quotes and escapes that a string value in the
        // settings needs.
        e.settingsFile = WriteSettings(settingsDir_, {{"/worldTime/url", nlohmann::json(options.worldTimeUrl).dump()}});
    }
    e.contentDir = options.contentDir;
    e.logToStderr = false;
    e.awaitWeb = options.awaitWeb;
    if (options.clock) e.clockStart = options.clock->milliseconds();
    // Comes after the option's clock so that the recorded one wins; a recorded clock of zero
    // leaves the earlier choice in place.
    if (replay && replay->header.clock) e.clockStart = replay->header.clock;
    if (options.traceToFile) {
        traceFile_ = dataDir_ / "trace.jsonl";
        e.traceFile = traceFile_.string();
    }
    engine_ = std::make_unique<engine::Engine>(e);
    if (options.installSystems) engine::InstallSystems(*engine_);
    Script(*engine_);  // before a replay's systems, so they see the scripted input
    if (options.registerGameContent) RegisterGameContent();
    if (replay) {
        StartReplay(*engine_, *replay, false);
        // The frame of the last recorded input, or 0 for a replay without inputs, which leaves
        // PlayReplay nothing to run.
        replayEnd_ = replay->inputs.empty() ? 0 : replay->inputs.back().frame;
        LoadScene(replay->header.scene);
    }
}

Harness::~Harness() {
    // The engine goes first, because it was set up to work in the folders removed below.
    engine_.reset();
    std::error_code ec;
    // A data folder that the caller passed in is kept.
    if (ownsDataDir_) std::filesystem::remove_all(dataDir_, ec);
    if (!settingsDir_.empty()) std::filesystem::remove_all(settingsDir_, ec);
}

void Harness::LoadScene(std::function<void()> build, int index, std::string name) {
    // The function becomes a scene with a single step, registered under the index and then loaded
    // by it.
    SceneManager::RegisterScene(index, std::move(name), [build] { return std::vector<SceneStep>{build}; });
    engine_->LoadSceneImmediately(index);
}

void Harness::LoadScene(const std::string& name) {
    auto index = engine_->SceneIndex(name);
    if (!index) throw std::runtime_error("no scene named " + name);
    // Recording starts once, just before the first scene loaded by name; later loads continue the
    // same recording.
    if (!recordFile_.empty() && !recording_) {
        StartRecording(*engine_, recordFile_, name);
        recording_ = true;
    }
    engine_->LoadSceneImmediately(*index);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void Harness::PlayReplay() {
    // Frames already run count: at frame 10 with the last input at 25 this runs 15 more, and past
    // the end it runs none.
    if (engine_->frame() < replayEnd_) Step(static_cast<int>(replayEnd_ - engine_->frame()));
}

void Harness::StepSeconds(float seconds) {
    // Time is counted at 30 frames a second and rounded up: 0.1 s is 3 frames and 0.11 s is 4. The
    // small subtraction keeps a float error just above a whole number from adding a frame.
    Step(static_cast<int>(std::ceil(seconds * 30.0f - 1e-4f)));
}

// The limit is game time, so 400 s allows up to 12000 frames however fast they run. The condition
// is tested before each frame and once after the last, so one that already holds runs no frame.
bool Harness::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    int frames = static_cast<int>(std::ceil(maxSeconds * 30.0f));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

// The limit here is real time, for conditions that depend on work outside the frame loop. The
// short sleep gives other threads a chance to get on.
bool Harness::StepUntilReal(const std::function<bool()>& done, float maxRealSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(maxRealSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}


void Harness::Press(Vector2 screen) {
    Script(*engine_).queue.push_back([screen](engine::InputState& in) { in.Press(screen); });
    Step();
}

void Harness::MoveTo(Vector2 screen) {
    Script(*engine_).queue.push_back([screen](engine::InputState& in) { in.Move(screen); });
    Step();
}

void Harness::Release(Vector2 screen) {
    Script(*engine_).queue.push_back([screen](engine::InputState& in) { in.Release(screen); });
    Step();
}

void Harness::Click(Vector2 screen) {
    // Press and release each run a frame, so the game sees the pointer down for one frame before
    // it goes up.
    Press(screen);
    Release(screen);
}

void Harness::Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    // The last move lands exactly on the target: from 0 to 100 in 4 frames gives 25, 50, 75 and
    // 100. The press and the release add two more frames.
    for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    Release(to);
}

void Harness::Back() {
    // Both edges fall in the same frame; HoldBack and ReleaseBack split them for tests of a held
    // key.
    Script(*engine_).queue.push_back([](engine::InputState& in) {
        in.Back();
        in.BackRelease();
    });
    Step();
}

void Harness::HoldBack() {
    Script(*engine_).queue.push_back([](engine::InputState& in) { in.Back(); });
    Step();
}

void Harness::ReleaseBack() {
    Script(*engine_).queue.push_back([](engine::InputState& in) { in.BackRelease(); });
    Step();
}

void Harness::PadPress(PadButton button) {
    // Press and release reach the input state within one frame, unlike PadHold, which leaves the
    // button down until PadLetGo.
    Script(*engine_).queue.push_back([button](engine::InputState& in) {
        in.PadPress(button);
        in.PadRelease(button);
    });
    Step();
}

void Harness::PadHold(PadButton button) {
    Script(*engine_).queue.push_back([button](engine::InputState& in) { in.PadPress(button); });
    Step();
}

void Harness::PadLetGo(PadButton button) {
    Script(*engine_).queue.push_back([button](engine::InputState& in) { in.PadRelease(button); });
    Step();
}

void Harness::Stick(Vector2 stick) {
    Script(*engine_).queue.push_back([stick](engine::InputState& in) { in.SetStick(stick); });
    Step();
}

std::vector<std::string> Harness::TraceLines() const {
    std::vector<std::string> lines;
    // Without tracing the path is empty, the stream fails to open and the result is an empty list.
    std::ifstream in(traceFile_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void Harness::WaitForSave() {
    if (auto* prefs = engine_->GetSystem<engine::PrefsSystem>()) prefs->WaitForSave();
}

bool Harness::LogContains(std::string_view text) const {
    for (auto& line : engine_->recentLog())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

GameObject* Harness::Find(std::string_view name) {
    for (auto& o : engine::Engine::Current().objects())
        if (o->name == name && !o->destroyed()) return o.get();
    return nullptr;
}

}  // namespace test
