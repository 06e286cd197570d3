// SPDX-License-Identifier: MIT
// Agents hand their work to the navigation system of the running engine.
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"

using engine::Engine;
using engine::NavigationSystem;

// Passes each agent call on to the engine's NavigationSystem, looked up anew every time, and
// answers false, zero or PathInvalid when there is none. Enabling gives the agent a slot in that
// system; disabling removes it and forgets the destination.
void NavMeshAgent::OnEnable() {
    if (auto* nav = Engine::Find<NavigationSystem>()) nav->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = Engine::Find<NavigationSystem>()) nav->RemoveAgent(*this);
}

// The system keeps the target even when this returns false, and requests it once the agent joins
// the surface.
bool NavMeshAgent::SetDestination(Vector3 target) {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav && nav->SetDestination(*this, target);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    auto* nav = Engine::Find<NavigationSystem>();
    if (!nav) {
        path.ClearCorners();
        return false;
    }
    return nav->CalculatePath(*this, target, path);
}

NavMeshPathStatus NavMeshAgent::PathStatus(Vector3 target) const {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav ? nav->PathStatus(*this, target) : NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::ResetPath() {
    if (auto* nav = Engine::Find<NavigationSystem>()) nav->ResetPath(*this);
    // The system's ResetPath leaves this flag set; without clearing it, the next join would head
    // for the old destination.
    hasDestination_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav && nav->Warp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
    auto* nav = Engine::Find<NavigationSystem>();
    // Also zero off the surface or with nothing requested, so zero alone does not mean arrival.
    return nav ? nav->RemainingDistance(*this) : 0.0f;
}

Vector3 NavMeshAgent::velocity() const {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav ? nav->Velocity(*this) : Vector3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav && nav->OnNavMesh(*this);
}
