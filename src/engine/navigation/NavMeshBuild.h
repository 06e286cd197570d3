// SPDX-License-Identifier: MIT
#pragma once
// Recast's solo-mesh pipeline: surface geometry in, a Detour navigation mesh out.

#include <memory>
#include <string>

#include <DetourNavMesh.h>

#include "engine/navigation/SurfaceGeometry.h"

namespace engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
};

struct BuiltNavMesh {
    NavMeshPtr mesh;      // null when the build failed or found nothing walkable
    int polygons = 0;
    std::string error;    // why there is no mesh
};

inline constexpr unsigned short kWalkableFlag = 1;

BuiltNavMesh BuildNavMesh(const SurfaceGeometry& geometry, const NavMeshSettings& settings);

}  // namespace engine
