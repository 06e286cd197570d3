// SPDX-License-Identifier: MIT
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void BeginWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds, std::function<bool()> condition) {
    Engine& e = Engine::Current();
    wait.kind = kind;
    wait.wakeTime = e.time() + seconds;
    wait.startFrame = e.frame();
    wait.condition = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->handle = routine.Release();
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e);  // the first step runs inside the starting call
    return RoutineHandle{e.id};
}

// A routine may stop itself (or deactivate its own object) while it runs: it is then only marked,
// and its frame is destroyed once it has suspended.
void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    e.handle.promise().wait = {};
    e.handle.resume();
    e.running = false;
    if (e.handle.promise().failure) LogFailure(e);
    if (e.cancelled || e.handle.done()) Release(e);
}

// One failing routine must not end the game: it is dropped with one line naming its object.
void RoutineScheduler::LogFailure(const Entry& e) {
    std::string why = "an unknown error";
    try {
        std::rethrow_exception(e.handle.promise().failure);
    } catch (const std::exception& ex) {
        why = ex.what();
    } catch (...) {
    }
    std::string owner = e.owner && e.owner->gameObject() ? e.owner->gameObject()->name : std::string("?");
    Engine::Current().Log("a routine of \"" + owner + "\" failed and is dropped: " + why);
}

void RoutineScheduler::Release(Entry& e) {
    if (e.running) {
        e.cancelled = true;
        return;
    }
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id && e->handle) Release(*e);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner && e->handle) Release(*e);
}

bool RoutineScheduler::Due(const RoutineWait& w, std::int64_t frame, double time) {
    if (frame <= w.startFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::Seconds: return time + 1e-6 >= w.wakeTime;
        case RoutineWait::Kind::Until: return !w.condition || w.condition();
    }
    return true;
}

void RoutineScheduler::ResumeDue(std::int64_t frame, double time) {
    ++passDepth_;
    // Routines started during this pass wait for the next one (their first step already ran).
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (!e->handle || e->running) continue;
        if (!Due(e->handle.promise().wait, frame, time)) continue;
        Resume(*e);
    }
    --passDepth_;
    if (passDepth_ == 0) std::erase_if(entries_, [](auto& e) { return !e->handle; });
}

size_t RoutineScheduler::LiveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return bool(e->handle); }));
}

}  // namespace engine
