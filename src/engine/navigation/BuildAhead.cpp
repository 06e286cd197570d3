// SPDX-License-Identifier: MIT
#include "engine/navigation/BuildAhead.h"

namespace engine {

// Builds navigation surfaces on one worker thread and hands each result out once. A job passes
// from next_ to running_ to done_ under mutex_, which Run releases only for the build itself. Take
// sleeps on changed_ while its job is in either of the first two.
bool BuildAhead::Job::Is(const SurfaceGeometry& g, const NavMeshSettings& s) const {
    return settings == s && SameGeometry(geometry, g);
}

BuildAhead::~BuildAhead() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // falling asleep. A build under way still runs to its end before the join returns.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BuildAhead::Start(SurfaceGeometry geometry, NavMeshSettings settings, std::shared_ptr<const RasterAhead> from) {
    {
        std::lock_guard lock(mutex_);
        next_ = std::make_shared<const Job>(Job{std::move(geometry), settings, std::move(from)});
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

// Reads next_ and running_, so the caller must hold mutex_.
bool BuildAhead::Waiting(const SurfaceGeometry& g, const NavMeshSettings& s) const {
    return (next_ && next_->Is(g, s)) || (running_ && running_->Is(g, s));
}

std::optional<BuiltNavMesh> BuildAhead::Take(const SurfaceGeometry& g, const NavMeshSettings& s) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !Waiting(g, s); });
    if (!done_ || !done_->Is(g, s)) return std::nullopt;
    done_.reset();
    BuiltNavMesh built = std::move(built_);
    built_ = BuiltNavMesh{};
    return built;
}

void BuildAhead::Clear() {
    std::lock_guard lock(mutex_);
    next_.reset();
    running_.reset();
    done_.reset();
    built_ = BuiltNavMesh{};
}

// The job is held here too, so a Clear meanwhile frees nothing the build reads; its surface is
// then thrown away, and after a Clear no Take finds anything.
void BuildAhead::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || next_; });
        if (stop_) return;
        JobPtr job = std::move(next_);
        running_ = job;
        lock.unlock();
        BuiltNavMesh built = BuildNavMesh(job->geometry, job->settings, job->from.get());
        lock.lock();
        // Compared by pointer: a Clear during the build has emptied running_, so this surface is
        // dropped.
        if (running_ == job) {
            done_ = std::move(running_);
            built_ = std::move(built);
        }
        changed_.notify_all();
    }
}

}  // namespace engine
