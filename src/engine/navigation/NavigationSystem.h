// SPDX-License-Identifier: MIT
#pragma once
// The walkable surface in use, path queries on it, and the crowd that moves the agents.

#include <memory>

#include "engine/core/EngineSystem.h"
#include "platform/navigation.h"

namespace engine {

class Engine;

class NavigationSystem final : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;

    /// Rebuilds the surface from the colliders now in the world and moves every agent onto it.
    bool Build(NavMeshSurface& surface);
    /// Rasterises the colliders now in the world for the surface's next builds to start from.
    void Prepare(NavMeshSurface& surface);
    /// How many triangles of the surface's next build are rasterised already: for tests.
    int TrianglesAhead(const NavMeshSurface& surface) const;
    /// A surface going away takes its walkable surface with it, if that is the one in use.
    void SurfaceGone(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    bool CalculatePath(const NavMeshAgent& agent, Vector3 to, NavMeshPath& path) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& agent, Vector3 to) const;
    /// Answers PathStatus with a full path search, as it was once found: for runs that compare both.
    void SetStatusBySearch(bool bySearch) { statusBySearch_ = bySearch; }
    bool SamplePosition(Vector3 position, Vector3& result, float maxDistance) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;
    bool OnNavMesh(const NavMeshAgent& agent) const;
    int agentsOnSurface() const;

    /// Moves the crowd by `dt`, clamped so that one long frame never throws agents apart.
    void StepNavigation(float dt) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool statusBySearch_ = false;
};

}  // namespace engine
