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

    /// The system of the running engine, or null when it has no navigation.
    static NavigationSystem* Current();

    bool Build(NavMeshSurface& surface);
    void SurfaceGone(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    bool SamplePosition(Vector3 position, Vector3& result, float maxDistance) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;
    bool OnNavMesh(const NavMeshAgent& agent) const;

    void StepNavigation(float dt) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
