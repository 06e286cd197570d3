// SPDX-License-Identifier: MIT
// The surface builder hands its rebuilds to the navigation system of the running engine.
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"

using engine::Engine;
using engine::NavigationSystem;

// On false after a failed build, the mesh installed before stays in use, as only a successful one
// replaces it.
bool NavMeshSurface::BuildNavMesh() {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav && nav->Build(*this);
}

void NavMeshSurface::PrepareNavMesh() {
    if (auto* nav = Engine::Find<NavigationSystem>()) nav->Prepare(*this);
}

// Drops the mesh and the prepared raster only where this surface owns them.
void NavMeshSurface::OnDisable() {
    if (auto* nav = Engine::Find<NavigationSystem>()) nav->SurfaceGone(*this);
}

namespace NavMesh {

// Searches a box, then checks true distance: with maxDistance 1, a point 0.8 off in both x and z
// is 1.13 away and refused. On false, `result` keeps its old value.
bool SamplePosition(Vector3 position, Vector3& result, float maxDistance) {
    auto* nav = Engine::Find<NavigationSystem>();
    return nav && nav->SamplePosition(position, result, maxDistance);
}

bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    auto* nav = Engine::Find<NavigationSystem>();
    if (!nav) {
        // The system's own path search clears the corners first; without it, old ones would linger
        // here.
        path.ClearCorners();
        return false;
    }
    return nav->CalculatePath(from, to, path);
}

}  // namespace NavMesh
