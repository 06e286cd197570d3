// SPDX-License-Identifier: MIT
#pragma once
// The engine: owns scene objects, components, routines, scenes, templates, time and the facilities'
// systems, and runs one frame in a fixed stage order (RunFrame).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/InputState.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Trace.h"
#include "platform/data.h"
#include "platform/scene.h"

namespace engine {

struct EngineOptions {
    bool headless = true;
    std::optional<std::uint64_t> seed;
    std::filesystem::path dataDir;      // saves, window.json and the log; empty: the XDG places
    bool newLogRun = false;             // the game's own run: the log starts afresh, older runs kept
    std::filesystem::path contentDir;   // data/; empty: the shipped content
    std::filesystem::path settingsFile; // empty: <contentDir>/settings.json
    std::string traceFile;              // empty: no trace
    int screenWidth = 540;
    int screenHeight = 960;
    bool logToStderr = true;
    // The device's local time at the first frame, in DateTime milliseconds; empty: the machine's clock.
    std::optional<std::int64_t> clockStart;
    // Headless only: each frame first waits for the web answers sent before it, so a run against a
    // local service repeats exactly (the answer's wall-clock time never decides its frame).
    bool awaitWeb = false;
};

class Engine {
public:
    static constexpr float kHeadlessFrame = 1.0f / 30.0f;
    static constexpr float kLongestFrame = 0.1f;  // a stall in a window never becomes one giant step

    /// Throws DataError when the settings file is missing or malformed.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    /// Systems run their stage hooks in the order they were added.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systemsByType_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(system));
        ++systemsEra_;
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// The system of type T of the running engine: the one way facilities find each other. Null
    /// without a running engine or without that system (also while the engine shuts down).
    template <class T>
    static T* Find() {
        // Asked several times a frame for every agent: kept for each type and thread, and looked
        // up again once a system comes or goes or an engine starts or ends.
        thread_local struct {
            std::uint64_t era = 0;
            T* system = nullptr;
        } kept;
        const std::uint64_t era = systemsEra_.load(std::memory_order_relaxed);
        if (kept.era != era) kept = {era, Exists() ? Current().GetSystem<T>() : nullptr};
        return kept.system;
    }

    /// One frame of the game, every stage in order.
    void RunFrame();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    /// Tells every component that the application was paused or resumed. While paused, a windowed
    /// frame only reads window events and draws: no game time passes, nothing moves, no frame counts.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    /// Game seconds of this frame: the real step times the time scale.
    float deltaTime() const { return deltaTime_; }
    /// The real step of this frame, whatever the time scale (replays record it).
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    /// From the next frame on. [Limit: 0 to 100; 0 holds game time]
    void SetTimeScale(float scale) { timeScale_ = std::clamp(scale, 0.0f, 100.0f); }
    double time() const { return time_; }
    /// The device's local time when the engine started (DateTime milliseconds); Clock::Now() runs on
    /// from it with time().
    std::int64_t clockStart() const { return clockStart_; }
    std::int64_t frame() const { return frame_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Frame time used in a window (headless frames are always 1/30 s).
    void SetWallDeltaTime(float seconds) { wallDelta_ = seconds; }
    /// Frame times come from `source(frame number)` instead (a replay); empty: back to the default.
    void SetDeltaSource(std::function<float(std::int64_t)> source) { deltaSource_ = std::move(source); }
    /// The seed the random generator started from (drawn from the device when none was given).
    std::uint64_t seed() const { return seed_; }
    /// Seeds for effects' own generators, the same sequence in every run.
    unsigned NextEffectSeed() { return ++effectSeed_; }

    InputState& input() { return input_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h);
    std::mt19937_64& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TraceWriter& trace() { return trace_; }
    const DataNode& settings() const { return *settings_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// The settings a player changes (window.json).
    const std::filesystem::path& configDir() const { return configDir_; }
    std::filesystem::path logPath() const { return stateDir_ / "arrowguard.log"; }

    void Log(std::string_view line);
    std::vector<std::string> recentLog() const;

    // Objects and components (used by the scene layer).
    GameObject* NewObject(std::string name);
    void OnComponentAttached(Component* component);
    void OnActiveChanged(GameObject* object, bool wasActive);
    void OnEnabledChanged(Component* component);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(GameObject* object, float seconds);
    void QueueDestroy(Component* component);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Counts the changes to what hangs where: components added or removed, objects re-parented.
    std::uint64_t treeChanges() const { return treeChanges_; }
    void NoteTreeChanged() { ++treeChanges_; }
    bool IsInLoadedScene(const GameObject* object) const;
    void MakePersistent(GameObject* object);

    // Templates and scenes.
    void RegisterTemplate(std::string name, TemplateRecipe recipe);
    bool HasTemplate(std::string_view name) const;
    void CheckTemplates();
    /// Assembles every registered scene as a load does, wakes nothing and removes it again.
    void CheckScenes();
    /// Whether a template or scene is being built for the check.
    bool checking() const { return !checking_.empty(); }
    /// A name that no table holds (`fault` names the file, the table and the name). While templates
    /// or scenes are checked it throws DataError; in play it logs one line with `consequence` and returns.
    void UnknownName(const std::string& fault, std::string_view consequence);
    GameObject* Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent);
    void RegisterScene(int index, std::string name, SceneRecipe recipe);
    std::shared_ptr<AsyncOperation> RequestLoad(int index, bool async);
    /// Assembles and activates a scene before the first frame (start-up and tests).
    void LoadSceneImmediately(int index);
    std::optional<int> SceneIndex(std::string_view name) const;
    /// The game's own state of one type for this run (Application::RunState).
    std::shared_ptr<void>& RunState(std::type_index type) { return runState_[type]; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    std::string activeSceneName() const;
    bool loadPending() const { return pendingLoad_.has_value(); }

private:
    // A component with its place in the creation order, which it keeps as null once deleted.
    struct Entry {
        std::uint64_t made = 0;
        Component* component = nullptr;
    };
    struct SceneEntry {
        std::string name;
        SceneRecipe recipe;
    };
    struct PendingLoad {
        int index = 0;
        bool async = false;
        int sceneId = 0;
        std::vector<SceneStep> steps;
        size_t nextStep = 0;
        std::vector<Ref<Component>> awakeBatch;
        std::shared_ptr<AsyncOperation> op;
    };

    void AdvanceTime();
    void StartComponents();
    void UpdateComponents();
    void LateUpdateComponents();
    void EndFrame();
    void ProcessDestroys();
    void DestroyNow(GameObject* root);
    void SweepDeleted();
    void DestroyComponentNow(Component* c);
    void AssemblePendingScene();
    void CheckBuild(std::string what, const std::function<void()>& build);
    void DiscardBuild(size_t firstObject);
    void ReplaceScene();
    void AwakeAndEnable(Component* c);
    bool InAwakeBatch(const Component* c) const;
    void ActivateTree(GameObject* object);
    void DeactivateTree(GameObject* object);
    void FlushBatch(std::vector<Ref<Component>>& batch);
    void EndBatch();
    void CompactLists();
    void ForgetComponents(const std::function<bool(const Component*)>& gone);
    static size_t InsertInOrder(std::vector<Entry>& list, Entry entry);
    void AwaitStart(Component* c);
    void OpenLog();

    EngineOptions options_;
    std::filesystem::path contentDir_;
    std::filesystem::path dataDir_;
    std::filesystem::path configDir_;
    std::filesystem::path stateDir_;
    std::unique_ptr<DataNode> settings_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, EngineSystem*> systemsByType_;
    static inline std::atomic<std::uint64_t> systemsEra_{1};  // counts the changes to the systems in use
    std::map<std::type_index, std::shared_ptr<void>> runState_;  // ~Engine removes the objects before it

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null once deleted
    // The same order, narrowed to the components a frame still has to visit: the awoken ones not
    // yet started, and the started ones whose Update or LateUpdate has not turned out to be the
    // empty one. A component joins the first when it awakes, the last two when it starts.
    std::vector<Entry> unstarted_;
    std::vector<Entry> updaters_;
    std::vector<Entry> lateUpdaters_;
    std::uint64_t componentsMade_ = 0;
    // The start pass under way: the index it is at, where it ends, the last component made before it.
    struct StartPass {
        size_t at = 0, end = 0;
        std::uint64_t madeBefore = 0;
    };
    std::optional<StartPass> startPass_;
    std::vector<std::vector<Ref<Component>>> awakeBatches_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
    bool listsDirty_ = false;
    bool sweepPending_ = false;  // destroyed objects wait in the lists for SweepDeleted
    std::uint64_t treeChanges_ = 0;

    std::map<std::string, TemplateRecipe, std::less<>> templates_;
    std::string checking_;  // the template or scene being checked ("the scene \"menu\""), or empty
    std::map<int, SceneEntry> scenes_;
    std::optional<PendingLoad> pendingLoad_;
    int activeSceneId_ = 1;
    int nextSceneId_ = 2;
    int buildSceneId_ = -1;
    int activeSceneIndex_ = -1;

    RoutineScheduler routines_;
    InputState input_;
    TraceWriter trace_;
    std::mt19937_64 random_;
    std::uint64_t seed_ = 0;
    unsigned effectSeed_ = 12345;
    std::function<float(std::int64_t)> deltaSource_;
    mutable std::mutex logMutex_;  // the window opens on a thread of its own and logs there
    std::ofstream logFile_;
    std::vector<std::string> recentLog_;

    std::int64_t clockStart_ = 0;
    float deltaTime_ = 1.0f / 30.0f;
    float unscaledDelta_ = 1.0f / 30.0f;
    float timeScale_ = 1.0f;
    float wallDelta_ = 1.0f / 30.0f;
    double time_ = 0;
    std::int64_t frame_ = 0;
    int targetFrameRate_ = -1;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
