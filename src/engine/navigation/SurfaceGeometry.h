// SPDX-License-Identifier: MIT
#pragma once
// What a walkable-surface build takes in: the triangles of the solid colliders inside the build
// box, and their volumes, whose inside is never walkable.

#include <vector>

#include "platform/math.h"

class NavMeshSurface;
class Collider;

namespace engine {

struct SolidVolume {
    std::vector<Vector3> footprint;  // convex outline seen from above
    float bottom = 0;
    float top = 0;
};

struct SurfaceGeometry {
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
    std::vector<float> vertices;  // x, y, z triples
    std::vector<int> triangles;   // index triples, wound so that Recast sees tops facing up
    std::vector<SolidVolume> volumes;

    /// The world box a surface builds in: its centre and size, scaled, axis-aligned.
    static SurfaceGeometry ForSurface(const NavMeshSurface& surface);
    /// Adds a collider's shape when it is solid, on a wanted layer, inside the box, and neither a
    /// character mover nor carried by an object with a navigation agent.
    void Take(Collider& collider, int layerMask);
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// Bit for bit: the same box, vertices, triangles and volumes.
bool SameGeometry(const SurfaceGeometry& a, const SurfaceGeometry& b);

}  // namespace engine
