// SPDX-License-Identifier: MIT
#pragma once
// Headless test harness: a real engine in a temporary data dir, fixed 1/30 s frames, a fixed seed,
// scripted pointer input in screen pixels (origin bottom-left).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "support/Settings.h"

namespace test {

struct HarnessOptions {
    std::uint64_t seed = 7;
    bool registerGameContent = false;   // the game's scenes and templates
    bool installSystems = true;         // physics, navigation, ... as the game has them
    std::filesystem::path settingsFile; // empty: the shipped settings with worldTimeUrl
    /// The world-time service the menu asks (when settingsFile is empty). By default a port of
    /// this machine where nothing listens: no test reaches out to the internet.
    std::string worldTimeUrl = kLocalWorldTimeUrl;
    std::filesystem::path dataDir;      // empty: a fresh temporary directory
    std::filesystem::path contentDir;   // empty: the shipped data/
    bool traceToFile = true;
    /// Plays a replay file through the game (docs/replay.md): the harness takes the file's seed,
    /// registers the game content, restores the file's stored level and loads its scene; Step and
    /// PlayReplay then play the file's frames.
    std::filesystem::path replayFile;
    /// Records the run as a replay from the next LoadScene(name) on; the file is complete once the
    /// harness is gone.
    std::filesystem::path recordFile;
    std::optional<DateTime> clock;  // the device's local time at start; empty: the machine's
    bool awaitWeb = false;          // each frame waits for the web answers sent before it
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Registers a scene built by one step and loads it before the first frame.
    void LoadScene(std::function<void()> build, int index = 0, std::string name = "test");
    /// Loads a registered scene (by name) before the first frame.
    void LoadScene(const std::string& name);

    void Step(int frames = 1);
    /// Steps to the frame of the replay's last line (see HarnessOptions::replayFile).
    void PlayReplay();
    void StepSeconds(float seconds);  // rounds up to whole frames
    /// Steps until `done` answers true or `maxSeconds` pass; returns whether it became true.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);
    /// Steps frames, 1 ms of real time apart, until `done` or `maxRealSeconds` of real time pass: for
    /// work that runs off the main loop (web transfers, desktop notifications).
    bool StepUntilReal(const std::function<bool()>& done, float maxRealSeconds = 10);

    // Pointer script: each call takes effect in the next frame's input stage, then steps it.
    void Press(Vector2 screen);
    void MoveTo(Vector2 screen);
    void Release(Vector2 screen);
    void Click(Vector2 screen);  // press, one frame, release
    void Drag(Vector2 from, Vector2 to, int frames);
    void Back();         // the back key pressed and released within one frame
    void HoldBack();     // the back key goes down and stays down
    void ReleaseBack();  // the held back key comes up
    // A game controller: a button that goes down in the next frame; the left stick from then on.
    void PadPress(PadButton button);
    void PadHold(PadButton button);     // goes down in the next frame and stays down
    void PadLetGo(PadButton button);    // the held button comes up in the next frame
    void Stick(Vector2 stick);

    /// Lines of the trace file written so far.
    std::vector<std::string> TraceLines() const;
    /// Whether any line of the debug log contains `text`.
    bool LogContains(std::string_view text) const;
    /// Waits until the checkpoints the store was asked for have run (they run off the frame): before
    /// copying its files.
    void WaitForSave();

    static GameObject* Find(std::string_view name);
    template <class T>
    static T* FindComponent() {
        for (auto& o : engine::Engine::Current().objects())
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

private:
    std::filesystem::path recordFile_;
    bool recording_ = false;
    std::int64_t replayEnd_ = 0;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::filesystem::path traceFile_;
    std::filesystem::path settingsDir_;
    std::unique_ptr<engine::Engine> engine_;
};

/// A replay file kept in the tree, under tests/replays/.
std::filesystem::path TreeReplay(std::string_view name);

/// A fresh folder in the system's temp folder, removed when the test program ends (also after a
/// failed test), whether or not the test removed it itself.
std::filesystem::path MakeTempDir(std::string_view tag);

}  // namespace test
