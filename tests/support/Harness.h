#pragma once
// Headless test harness: a real engine in a temporary data dir, fixed 1/30 s frames, a fixed seed,
// scripted pointer input in screen pixels (origin bottom-left).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/scene.h"

namespace test {

struct HarnessOptions {
    std::uint64_t seed = 7;
    bool registerGameContent = false;   // the game's scenes and templates
    bool installSystems = true;         // physics, navigation, ... as the game has them
    std::filesystem::path settingsFile; // empty: the shipped settings
    std::filesystem::path dataDir;      // empty: a fresh temporary directory
    std::filesystem::path contentDir;   // empty: the shipped data/
    bool traceToFile = true;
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
    void StepSeconds(float seconds);  // rounds up to whole frames
    /// Steps until `done` answers true or `maxSeconds` pass; returns whether it became true.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);

    // Pointer script: each call takes effect in the next frame's input stage, then steps it.
    void Press(Vector2 screen);
    void MoveTo(Vector2 screen);
    void Release(Vector2 screen);
    void Click(Vector2 screen);  // press, one frame, release
    void Drag(Vector2 from, Vector2 to, int frames);
    void Back();

    /// Lines of the trace file written so far.
    std::vector<std::string> TraceLines() const;
    /// Whether any line of the debug log contains `text`.
    bool LogContains(std::string_view text) const;

    static GameObject* Find(std::string_view name);
    template <class T>
    static T* FindComponent() {
        for (auto& o : engine::Engine::Current().objects())
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::filesystem::path traceFile_;
    std::unique_ptr<engine::Engine> engine_;
};

/// A fresh temporary directory, removed by the caller.
std::filesystem::path MakeTempDir(std::string_view tag);

}  // namespace test
