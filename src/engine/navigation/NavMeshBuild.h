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
    bool operator==(const NavMeshSettings&) const = default;
};

struct BuiltNavMesh {
    NavMeshPtr mesh;      // null when the build failed or found nothing walkable
    int polygons = 0;
    std::string error;    // why there is no mesh
};

inline constexpr unsigned short kWalkableFlag = 1;

/// Solids rasterised ahead of a build, with the geometry they came from: a later build whose
/// geometry starts with exactly these triangles starts from a copy and rasterises only the rest.
struct RasterAhead;
struct RasterAheadFree {
    void operator()(RasterAhead* ahead) const;
};
using RasterAheadPtr = std::unique_ptr<RasterAhead, RasterAheadFree>;

/// Null when nothing could be rasterised.
RasterAheadPtr RasterizeAhead(const SurfaceGeometry& geometry, const NavMeshSettings& settings);
/// Whether a build of `geometry` can start from `ahead`: the same box and settings, and the same
/// triangles first, bit for bit. Anything else builds from scratch.
bool StartsWith(const SurfaceGeometry& geometry, const NavMeshSettings& settings, const RasterAhead& ahead);
/// Rasterises what `geometry` adds after the triangles of `ahead` into `ahead` itself, which then
/// stands for the whole of `geometry`. False when the geometry does not start with it, and when
/// rasterising failed, which leaves `ahead` fit only to be thrown away.
bool GrowAhead(RasterAhead& ahead, const SurfaceGeometry& geometry, const NavMeshSettings& settings);
/// Null when out of memory.
RasterAheadPtr CopyAhead(const RasterAhead& ahead);
/// Triangles rasterised in `ahead`.
int TrianglesIn(const RasterAhead& ahead);

/// The same mesh whether or not `ahead` is given.
BuiltNavMesh BuildNavMesh(const SurfaceGeometry& geometry, const NavMeshSettings& settings,
                          const RasterAhead* ahead = nullptr);

}  // namespace engine
