// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/clock/LocalTime.h"
#include "engine/core/BinaryPlaces.h"
#include "engine/core/Dispatch.h"
#include "engine/core/StderrToLog.h"
#include "engine/core/UserPlaces.h"

namespace engine {
namespace {

Engine* current = nullptr;
constexpr size_t kRecentLogLines = 512;

// An installed game finds its content under its own prefix, wherever it is started from; a build
// tree falls back to the sources' data/.
std::filesystem::path ShippedContent() {
    std::error_code ec;
    for (const auto& dir : BinaryPlaces("data", ARROWGUARD_INSTALLED_CONTENT))
        if (std::filesystem::is_regular_file(dir / "settings.json", ec)) return dir;
    return std::filesystem::path(ARROWGUARD_CONTENT_DIR);
}

constexpr int kLogRunsKept = 5;

// Steps each live, enabled component of a frame list; those deleted or no longer stepping drop
// out of it in one sweep after the pass.
template <class List, class Steps, class Step>
void StepEach(List& list, Steps steps, Step step) {
    bool narrow = false;
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i].component;
        if (!c || !steps(*c))
            narrow = true;
        else if (c->isActiveAndEnabled())
            step(*c);
    }
    if (narrow) std::erase_if(list, [steps](const auto& e) { return !e.component || !steps(*e.component); });
}

// The log's lines carry the time they were written (UTC), to the millisecond.
std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ ", text, static_cast<int>(ms));
    return out;
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!current && "one engine at a time");
    contentDir_ = options_.contentDir.empty() ? ShippedContent() : options_.contentDir;
    const UserPlaces places = ResolveUserPlaces(options_.dataDir);
    dataDir_ = places.data;
    configDir_ = places.config;
    stateDir_ = places.state;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) throw DataError(dataDir_.string() + ": cannot create the data directory: " + ec.message());
    for (const auto& dir : {configDir_, stateDir_}) std::filesystem::create_directories(dir, ec);
    const std::vector<std::string> moved = MoveOlderFiles(places);
    auto settingsFile = options_.settingsFile.empty() ? contentDir_ / "settings.json" : options_.settingsFile;
    settings_ = std::make_unique<DataNode>(DataNode::LoadFile(settingsFile));
    seed_ = options_.seed.value_or(std::random_device{}());
    random_.seed(seed_);
    clockStart_ = options_.clockStart.value_or(SystemLocalNow().milliseconds());
    screenWidth_ = options_.screenWidth;
    screenHeight_ = options_.screenHeight;
    if (!options_.traceFile.empty() && !trace_.Open(options_.traceFile))
        throw DataError(options_.traceFile + ": cannot open the trace file");
    current = this;
    OpenLog();
    for (const auto& line : moved) Log(line);
}

Engine::~Engine() {
    // Scene objects go first (their components still reach the systems), then the systems.
    for (auto& o : objects_)
        if (!o->transform()->parent()) QueueDestroy(o.get());
    ProcessDestroys();
    objects_.clear();
    systemsByType_.clear();
    ++systemsEra_;
    while (!systems_.empty()) systems_.pop_back();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::OpenLog() {
    if (options_.newLogRun) RotateLog(logPath(), kLogRunsKept);
    logFile_.open(logPath(), std::ios::app);
}

void Engine::Log(std::string_view line) {
    std::lock_guard lock(logMutex_);
    if (options_.logToStderr) StderrToLog::Print(line);
    if (logFile_) logFile_ << Timestamp() << line << '\n' << std::flush;
    recentLog_.emplace_back(line);
    if (recentLog_.size() > kRecentLogLines) recentLog_.erase(recentLog_.begin());
}

std::vector<std::string> Engine::recentLog() const {
    std::lock_guard lock(logMutex_);
    return recentLog_;
}

void Engine::SetScreenSize(int w, int h) {
    screenWidth_ = std::max(1, w);
    screenHeight_ = std::max(1, h);
}

void Engine::SetPaused(bool paused) {
    paused_ = paused;
    for (auto& s : systems_) s->OnPause(paused);
    for (size_t i = 0, n = components_.size(); i < n; ++i)
        if (Component* c = components_[i]; c && Dispatch::awoken(*c)) Dispatch::OnApplicationPause(*c, paused);
}

// One frame. Tests rely on this order; each block says why it stands where it does.
void Engine::RunFrame() {
    // A window without focus holds the game where it is and keeps only its events and picture.
    if (paused_ && !options_.headless) {
        for (auto& s : systems_) s->ReadWhilePaused();
        for (auto& s : systems_) s->Render();
        return;
    }
    AdvanceTime();

    // 1. Input first, so that every later stage sees the same pointer state.
    input_.BeginFrame();
    for (auto& s : systems_) s->ReadInput();

    // 2. Start before any Update, so a component's first Update sees its own Start done.
    StartComponents();

    // 3. Game logic.
    UpdateComponents();

    // 4. Agents move after the logic that set their destinations this frame.
    for (auto& s : systems_) s->StepNavigation(deltaTime_);

    // 5. LateUpdate sees every object where it ends up this frame (the camera follows here).
    LateUpdateComponents();

    // 6. Routines resume after the frame's logic, in the order they were started.
    routines_.ResumeDue(frame_, time_);

    // 7. Contacts are found at the final positions of the frame.
    for (auto& s : systems_) s->StepPhysics();

    // 8. Animation advances and fires its events after the logic that set its parameters.
    for (auto& s : systems_) s->StepAnimation(deltaTime_);

    // 9. Button clicks, from the pointer edges read in stage 1.
    for (auto& s : systems_) s->StepUi();

    // 10. Results from outside the loop (web requests, ads) are handed to the game here only.
    for (auto& s : systems_) s->RunCallbacks();

    // 11. Removals and scene loads happen once nothing of this frame can still reach the objects.
    EndFrame();

    // 12. Draw what the frame produced.
    if (!options_.headless)
        for (auto& s : systems_) s->Render();
}

void Engine::AdvanceTime() {
    if (deltaSource_)
        unscaledDelta_ = deltaSource_(frame_ + 1);
    else
        unscaledDelta_ = options_.headless ? kHeadlessFrame : std::clamp(wallDelta_, 0.0f, kLongestFrame);
    deltaTime_ = unscaledDelta_ * timeScale_;
    if (frame_ > 0) time_ += deltaTime_;
    ++frame_;
}

// Each loop visits the components present when it began, in creation order. The lists are
// narrowed after the loop, never during it, so a component made or destroyed by a call keeps
// every index in place.
void Engine::StartComponents() {
    bool narrow = false;
    startPass_ = StartPass{0, unstarted_.size(), componentsMade_};
    for (StartPass& pass = *startPass_; pass.at < pass.end; ++pass.at) {
        const Entry e = unstarted_[pass.at];
        Component* c = e.component;
        if (!c || Dispatch::started(*c)) {
            narrow = true;
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        Dispatch::started(*c) = true;
        narrow = true;
        InsertInOrder(updaters_, e);
        InsertInOrder(lateUpdaters_, e);
        Dispatch::Start(*c);
    }
    startPass_.reset();
    if (narrow) std::erase_if(unstarted_, [](const Entry& e) { return !e.component || Dispatch::started(*e.component); });
}

void Engine::UpdateComponents() {
    StepEach(updaters_, Dispatch::updates, Dispatch::Update);
}

void Engine::LateUpdateComponents() {
    StepEach(lateUpdaters_, Dispatch::lateUpdates, Dispatch::LateUpdate);
}

void Engine::EndFrame() {
    for (auto& [due, ref] : delayedDestroys_)
        if (due <= time_ + 1e-6 && ref) QueueDestroy(ref.Get());
    std::erase_if(delayedDestroys_, [this](auto& d) { return d.first <= time_ + 1e-6 || !d.second; });
    ProcessDestroys();
    if (pendingLoad_) AssemblePendingScene();
    CompactLists();
}

}  // namespace engine
