// SPDX-License-Identifier: MIT
// The walkable surface in use and its rebuilds; path queries on it.
#include "engine/navigation/NavigationSystem.h"


#include <DetourCommon.h>
#include <DetourNode.h>

#include "engine/core/Engine.h"
#include "engine/navigation/CrowdImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
const Vector3 kPathHalfExtents(2.0f, 4.0f, 2.0f);

NavMeshSettings SettingsOf(const NavMeshSurface& s) {
    return NavMeshSettings{s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight};
}

// In the colliders' order of creation: what stood first is rasterised first.
SurfaceGeometry GeometryOf(const NavMeshSurface& surface) {
    SurfaceGeometry geometry = SurfaceGeometry::ForSurface(surface);
    if (auto* physics = Engine::Find<PhysicsWorld>())
        for (Collider* c : physics->Colliders()) geometry.Take(*c, surface.layerMask);
    return geometry;
}

}  // namespace

NavigationSystem::Impl::Impl(Engine& e) : engine(e), polys(kMaxPathPolys), straight(kMaxPathPolys * 3) {
    filter.setIncludeFlags(kWalkableFlag);
    filter.setExcludeFlags(0);
}

NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() {
    impl_->Drop();
}

void NavigationSystem::Prepare(NavMeshSurface& surface) {
    Impl& n = *impl_;
    n.StopGrowing();
    n.ahead = RasterizeAhead(GeometryOf(surface), SettingsOf(surface));
    n.aheadOwner = n.ahead ? &surface : nullptr;
    n.growing = n.ahead != nullptr;
}

void NavigationSystem::Impl::StopGrowing() {
    growing = false;
    grown.reset();
    lastGeometry = SurfaceGeometry{};
    lastChanges = 0;
    still = 0;
    offered = false;
    builder.Clear();
}

// Once a frame until the build. The solids added since the level was set up (the blocks painted so
// far, a few a frame) are rasterised as they come. Once some have been added and all have stood
// still for a moment, the whole surface is built on the side, so that the build finds it done.
void NavigationSystem::Impl::Grow(float dt) {
    // Well under any finger's way from the field to START. A slow drag may start a build that its
    // next block makes useless: that costs the worker's time only.
    constexpr float kStill = 0.1f;
    NavMeshSurface* surface = aheadOwner.Get();
    auto* physics = Engine::Find<PhysicsWorld>();
    if (!growing || !surface || !physics) return;
    if (physics->Changes() != lastChanges) {
        lastChanges = physics->Changes();
        SurfaceGeometry geometry = GeometryOf(*surface);
        if (!SameGeometry(geometry, lastGeometry)) {
            Rasterise(geometry, SettingsOf(*surface));
            lastGeometry = std::move(geometry);
            still = 0;
            offered = false;
            return;
        }
    }
    still += dt;
    if (!offered && grown && still >= kStill) {
        builder.Start(lastGeometry, SettingsOf(*surface), ahead);
        offered = true;
    }
}

// A solid taken away starts again from the level's own; a change to those stops the growing, and
// the build starts from scratch.
void NavigationSystem::Impl::Rasterise(const SurfaceGeometry& geometry, const NavMeshSettings& s) {
    if (grown && GrowAhead(*grown, geometry, s)) return;
    grown.reset();
    if (!StartsWith(geometry, s, *ahead)) {
        StopGrowing();
        return;
    }
    if (geometry.triangleCount() == TrianglesIn(*ahead)) return;
    grown = CopyAhead(*ahead);
    if (!grown || !GrowAhead(*grown, geometry, s)) grown.reset();
}

int NavigationSystem::TrianglesAhead(const NavMeshSurface& surface) const {
    const Impl& n = *impl_;
    if (n.aheadOwner.Get() != &surface) return 0;
    return n.grown ? TrianglesIn(*n.grown) : TrianglesIn(*n.ahead);
}

bool NavigationSystem::Build(NavMeshSurface& surface) {
    Impl& n = *impl_;
    SurfaceGeometry geometry = GeometryOf(surface);
    NavMeshSettings s = SettingsOf(surface);
    const bool prepared = n.aheadOwner.Get() == &surface;
    std::optional<BuiltNavMesh> ready = prepared ? n.builder.Take(geometry, s) : std::nullopt;
    if (!ready) {
        const RasterAhead* from = nullptr;
        if (prepared) from = n.grown && StartsWith(geometry, s, *n.grown) ? n.grown.get() : n.ahead.get();
        ready = BuildNavMesh(geometry, s, from);
    }
    BuiltNavMesh built = std::move(*ready);
    n.StopGrowing();
    // No build time here: a trace holds game time only, so a replayed run traces the same lines.
    TraceLine("navmesh").Str("surface", surface.gameObject()->name).Int("polygons", built.polygons);
    surface.polygons_ = built.polygons;
    if (!built.mesh) {
        impl_->engine.Log("navigation: " + surface.gameObject()->name + ": " + built.error);
        return false;
    }
    impl_->Install(std::move(built.mesh), surface);
    impl_->settings = SettingsOf(surface);
    return true;
}

void NavigationSystem::SurfaceGone(NavMeshSurface& surface) {
    if (impl_->owner.Get() == &surface) impl_->Drop();
    if (impl_->aheadOwner.Get() == &surface) {
        impl_->StopGrowing();
        impl_->ahead.reset();
        impl_->aheadOwner.Reset();
    }
}

// The crowd points into the mesh: it goes first, the mesh last.
void NavigationSystem::Impl::Drop() {
    lastLookup.valid = false;
    regions.Clear();
    for (auto& s : slots) s->crowd = -1;
    byCrowdIndex.clear();
    joined = 0;
    crowd.reset();
    query.reset();
    mesh.reset();
    owner.Reset();
}

void NavigationSystem::Impl::Install(NavMeshPtr built, NavMeshSurface& surface) {
    Drop();
    mesh = std::move(built);
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), kQueryNodes);
    owner = &surface;
    regions.Map(*mesh, filter);
    MakeCrowd(std::max(capacity, 64));
}

dtPolyRef NavigationSystem::Impl::Nearest(Vector3 p, Vector3 halfExtents, Vector3& onSurface) const {
    if (!query) return 0;
    Lookup& last = lastLookup;
    if (!last.valid || last.point != p || last.halfExtents != halfExtents) {
        float nearest[3] = {p.x, p.y, p.z};
        last = Lookup{p, halfExtents, p, 0, true};
        if (dtStatusSucceed(query->findNearestPoly(ToDetour(p).data(), ToDetour(halfExtents).data(), &filter, &last.ref, nearest)))
            last.onSurface = FromDetour(nearest);
        else
            last.ref = 0;
    }
    if (last.ref) onSurface = last.onSurface;
    return last.ref;
}

// A path that cannot reach its target ends as near to it as the surface allows and is partial;
// so is one whose target lies off the surface, further away than an agent's reach.
bool NavigationSystem::Impl::Path(Vector3 from, Vector3 to, NavMeshPath& path, dtPolyRef startRef) const {
    path.ClearCorners();
    Vector3 start = from, end;
    if (!startRef) startRef = Nearest(from, kPathHalfExtents, start);
    dtPolyRef endRef = Nearest(to, kPathHalfExtents, end);
    if (!startRef || !endRef) return false;
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, ToDetour(start).data(), ToDetour(end).data(), &filter,
                                      polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(count - 1)] != endRef;
    DetourPoint endPoint = ToDetour(end);
    if (partial) query->closestPointOnPoly(polys[static_cast<size_t>(count - 1)], endPoint.data(), endPoint.data(), nullptr);
    int corners = 0;
    query->findStraightPath(ToDetour(start).data(), endPoint.data(), polys.data(), count, straight.data(), nullptr,
                            nullptr, &corners, kMaxPathPolys);
    for (int i = 0; i < corners; ++i) path.corners.push_back(FromDetour(&straight[static_cast<size_t>(i * 3)]));
    if (Misses(to, endPoint)) partial = true;
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// A path that ends further from its target than an agent's reach falls short of it.
bool NavigationSystem::Impl::Misses(Vector3 to, const DetourPoint& endPoint) const {
    Vector2 miss(to.x - endPoint.v[0], to.z - endPoint.v[2]);
    return glm::length(miss) > settings.agentRadius + 2 * settings.cellSize;
}

// The search reaches the end polygon exactly when both lie in one region, as long as the search
// cannot run out of nodes or of path length on the way: a region no larger than the longest path
// kept, with every polygon's nodes in the pool. Anything else is left to the search itself.
NavMeshPathStatus NavigationSystem::Impl::Status(Vector3 from, Vector3 to, dtPolyRef startRef) const {
    Vector3 start = from, end;
    if (!startRef) startRef = Nearest(from, kPathHalfExtents, start);
    dtPolyRef endRef = Nearest(to, kPathHalfExtents, end);
    if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
    int region = regions.RegionOf(startRef);
    bool finite = dtVisfinite(ToDetour(start).data()) && dtVisfinite(ToDetour(end).data());
    if (region == SurfaceRegions::kNone || !finite) {
        NavMeshPath path;
        Path(from, to, path, startRef);
        return path.status;
    }
    if (regions.RegionOf(endRef) != region) return NavMeshPathStatus::PathPartial;
    int size = regions.SizeOf(region);
    if (size > kMaxPathPolys || size * DT_MAX_STATES_PER_NODE > kQueryNodes) {
        NavMeshPath path;
        Path(from, to, path, startRef);
        return path.status;
    }
    return Misses(to, ToDetour(end)) ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    return impl_->Path(from, to, path);
}

// An agent on the surface starts from where the crowd has it, without a search for its polygon.
bool NavigationSystem::CalculatePath(const NavMeshAgent& agent, Vector3 to, NavMeshPath& path) const {
    const AgentSlot* s = agent.slot_;
    if (!s || s->crowd < 0) return impl_->Path(agent.transform()->position() - Vector3(0, agent.baseOffset, 0), to, path);
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s->crowd);
    return impl_->Path(FromDetour(ag->npos), to, path, ag->corridor.getFirstPoly());
}

NavMeshPathStatus NavigationSystem::PathStatus(const NavMeshAgent& agent, Vector3 to) const {
    if (statusBySearch_) {
        NavMeshPath path;
        CalculatePath(agent, to, path);
        return path.status;
    }
    const AgentSlot* s = agent.slot_;
    if (!s || s->crowd < 0) return impl_->Status(agent.transform()->position() - Vector3(0, agent.baseOffset, 0), to);
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s->crowd);
    return impl_->Status(FromDetour(ag->npos), to, ag->corridor.getFirstPoly());
}

bool NavigationSystem::SamplePosition(Vector3 position, Vector3& result, float maxDistance) const {
    Vector3 found;
    if (!(maxDistance > 0) || !impl_->Nearest(position, Vector3(maxDistance), found)) return false;
    if (glm::distance(found, position) > maxDistance) return false;
    result = found;
    return true;
}

}  // namespace engine
