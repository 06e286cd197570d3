// SPDX-License-Identifier: MIT
#pragma once
// A walkable-surface build on a thread of its own, started while the solids stand still, so that
// the frame which needs the surface finds it built.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/navigation/NavMeshBuild.h"

namespace engine {

class BuildAhead {
public:
    BuildAhead() = default;
    BuildAhead(const BuildAhead&) = delete;
    BuildAhead& operator=(const BuildAhead&) = delete;
    ~BuildAhead();

    /// Builds `geometry` from `from` (which may be null) after the build under way, in place of
    /// any other still waiting.
    void Start(SurfaceGeometry geometry, NavMeshSettings settings, std::shared_ptr<const RasterAhead> from);
    /// The build of exactly this geometry and these settings, waited for if it is under way or
    /// waiting; none when it was never started or another took its place.
    std::optional<BuiltNavMesh> Take(const SurfaceGeometry& geometry, const NavMeshSettings& settings);
    /// Forgets every build: one under way still ends, and its surface is thrown away.
    void Clear();

private:
    struct Job {
        SurfaceGeometry geometry;
        NavMeshSettings settings;
        std::shared_ptr<const RasterAhead> from;
        bool Is(const SurfaceGeometry& g, const NavMeshSettings& s) const;
    };
    void Run();
    bool Waiting(const SurfaceGeometry& g, const NavMeshSettings& s) const;

    std::mutex mutex_;
    std::condition_variable changed_;
    using JobPtr = std::shared_ptr<const Job>;
    JobPtr next_;         // not started yet
    JobPtr running_;      // under way; its surface goes to done_ unless a Clear came meanwhile
    JobPtr done_;
    BuiltNavMesh built_;  // done_'s surface
    bool stop_ = false;
    std::thread worker_;  // started with the first build
};

}  // namespace engine
