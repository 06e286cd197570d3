// The surface builder hands its rebuilds to the navigation system of the running engine.
#include "engine/navigation/NavigationSystem.h"

using engine::NavigationSystem;

bool NavMeshSurface::BuildNavMesh() {
    auto* nav = NavigationSystem::Current();
    return nav && nav->Build(*this);
}

void NavMeshSurface::OnDisable() {
    if (auto* nav = NavigationSystem::Current()) nav->SurfaceGone(*this);
}

namespace NavMesh {

bool SamplePosition(Vector3 position, Vector3& result, float maxDistance) {
    auto* nav = NavigationSystem::Current();
    return nav && nav->SamplePosition(position, result, maxDistance);
}

bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    auto* nav = NavigationSystem::Current();
    if (!nav) {
        path.ClearCorners();
        return false;
    }
    return nav->CalculatePath(from, to, path);
}

}  // namespace NavMesh
