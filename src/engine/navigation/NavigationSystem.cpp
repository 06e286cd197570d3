#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Engine.h"

namespace engine {

struct NavigationSystem::Impl {};

namespace {
NavigationSystem* current = nullptr;
}

NavigationSystem::NavigationSystem(Engine&) : impl_(std::make_unique<Impl>()) { current = this; }
NavigationSystem::~NavigationSystem() { current = nullptr; }
NavigationSystem* NavigationSystem::Current() { return current; }

bool NavigationSystem::Build(NavMeshSurface&) {
    Engine::Current().Log("navigation: no walkable surface built");
    return false;
}
void NavigationSystem::SurfaceGone(NavMeshSurface&) {}
void NavigationSystem::AddAgent(NavMeshAgent&) {}
void NavigationSystem::RemoveAgent(NavMeshAgent&) {}
bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    agent.destination_ = target;
    return false;
}
void NavigationSystem::ResetPath(NavMeshAgent&) {}
bool NavigationSystem::Warp(NavMeshAgent&, Vector3) { return false; }
bool NavigationSystem::CalculatePath(Vector3, Vector3, NavMeshPath& path) const {
    path.ClearCorners();
    return false;
}
bool NavigationSystem::SamplePosition(Vector3, Vector3&, float) const { return false; }
float NavigationSystem::RemainingDistance(const NavMeshAgent&) const { return 0; }
Vector3 NavigationSystem::Velocity(const NavMeshAgent&) const { return Vector3(0.0f); }
bool NavigationSystem::OnNavMesh(const NavMeshAgent&) const { return false; }
void NavigationSystem::StepNavigation(float) {}

}  // namespace engine
