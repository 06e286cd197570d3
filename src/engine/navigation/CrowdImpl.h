// SPDX-License-Identifier: MIT
#pragma once
// The Detour side of the navigation system, shared by its source files only.

#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/navigation/BuildAhead.h"
#include "engine/navigation/DetourConvert.h"
#include "engine/navigation/NavMeshBuild.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/SurfaceRegions.h"

namespace engine {

/// The holder that ties a crowd agent to its NavMeshAgent: the crowd index leads here.
struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int crowd = -1;               // index in the crowd; -1 while off the surface
    Vector3 written{0.0f};        // where this system last put the object
    Vector3 target{0.0f};         // surface point last requested
    bool requested = false;
    enum class Halt { Moving, AtStop, Behind };
    Halt halt = Halt::Moving;     // halted within the stopping distance, or queued behind one that is
    dtCrowdAgentParams params{};  // as last handed to the crowd
};

struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct NavigationSystem::Impl {
    Engine& engine;
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int capacity = 0;
    int joined = 0;
    Ref<NavMeshSurface> owner;
    // Between a surface's Prepare and its build: the solids standing when its level was set up,
    // those and the ones added since, and the whole surface built on the side once they stand still.
    std::shared_ptr<const RasterAhead> ahead;
    RasterAheadPtr grown;
    Ref<NavMeshSurface> aheadOwner;
    bool growing = false;
    SurfaceGeometry lastGeometry;
    std::uint64_t lastChanges = 0;  // the physics world's count of changes when it was taken
    float still = 0;  // seconds the geometry has stood as it is
    bool offered = false;
    BuildAhead builder;
    NavMeshSettings settings;
    dtQueryFilter filter;
    SurfaceRegions regions;
    std::vector<std::unique_ptr<AgentSlot>> slots;  // in the order the agents were enabled
    std::vector<AgentSlot*> byCrowdIndex;
    std::vector<dtCrowdAgent*> active;              // the crowd's active agents after its last update
    mutable std::vector<dtPolyRef> polys;           // scratch for path queries
    mutable std::vector<float> straight;
    // The last surface lookup: a crowd asks for the same target (the archer) once per agent per frame.
    struct Lookup {
        Vector3 point{0.0f}, halfExtents{0.0f}, onSurface{0.0f};
        dtPolyRef ref = 0;
        bool valid = false;
    };
    mutable Lookup lastLookup;

    explicit Impl(Engine& e);
    void Install(NavMeshPtr built, NavMeshSurface& surface);
    void Drop();
    void Grow(float dt);
    void Rasterise(const SurfaceGeometry& geometry, const NavMeshSettings& s);
    void StopGrowing();
    void MakeCrowd(int size);
    dtPolyRef Nearest(Vector3 p, Vector3 halfExtents, Vector3& onSurface) const;
    void Join(AgentSlot& s);
    void Leave(AgentSlot& s);
    bool Request(AgentSlot& s, Vector3 target, bool force);
    dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) const;
    void SyncParams(AgentSlot& s);
    void ApplyStopping(AgentSlot& s);
    void Halt(AgentSlot& s, AgentSlot::Halt why);
    bool QueuedBehind(const AgentSlot& s) const;
    void Follow(AgentSlot& s, float dt);
    float Remaining(const AgentSlot& s) const;
    /// With `startRef`, `from` is taken as already on that polygon (an agent's own position).
    bool Path(Vector3 from, Vector3 to, NavMeshPath& path, dtPolyRef startRef = 0) const;
    /// The status Path would give, from the surface's regions where they decide it.
    NavMeshPathStatus Status(Vector3 from, Vector3 to, dtPolyRef startRef = 0) const;
    bool Misses(Vector3 to, const DetourPoint& endPoint) const;
};

}  // namespace engine
