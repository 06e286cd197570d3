// SPDX-License-Identifier: MIT
#include "engine/navigation/NavMeshBuild.h"

#include <cmath>
#include <cstring>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

namespace engine {
namespace {

// Turns collider triangles into a Detour navigation mesh with Recast's pipeline: rasterise,
// filter, compact, mark the insides of solids, erode, make polygons, pack into one tile.
// BuildNavMesh runs the whole of it and reports the stage that failed. Rasterising can be done
// beforehand into a RasterAhead, which GrowAhead extends as solids are added; a build copies that
// field when its geometry starts with the same data, and rasterises only the remaining triangles.
// The stages share one rcConfig, made afresh from bounds and settings, so equal inputs give equal
// grids.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

rcConfig MakeConfig(const SurfaceGeometry& g, const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: a separate region under 64 cells is dropped, and one under 400 is merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    for (int i = 0; i < 3; ++i) {
        cfg.bmin[i] = g.boundsMin[i];
        cfg.bmax[i] = g.boundsMax[i];
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

using HeightfieldPtr = std::unique_ptr<rcHeightfield, HeightfieldFree>;

HeightfieldPtr NewHeightfield(rcContext& ctx, const rcConfig& cfg) {
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    return hf;
}

// Step 1-2 for the triangles from `first` on. Recast merges a span with those already in its
// column in arrival order, so rasterising a prefix ahead and the rest later gives the same field.
bool RasterizeFrom(rcContext& ctx, const rcConfig& cfg, const SurfaceGeometry& g, int first, rcHeightfield& hf) {
    int nv = static_cast<int>(g.vertices.size() / 3);
    int nt = g.triangleCount() - first;
    if (nt <= 0) return true;
    // Indices count from the start of the vertex array, so only the triangle list is advanced:
    // with `first` at 12 it begins at element 36, while all vertices are still passed.
    const int* tris = g.triangles.data() + static_cast<ptrdiff_t>(first) * 3;
    // Zero is the unwalkable area. Marking changes only triangles gentle enough to walk on; steep
    // ones stay zero but are rasterised all the same, as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nv, tris, nt, areas.data());
    return rcRasterizeTriangles(&ctx, g.vertices.data(), nv, tris, areas.data(), nt, hf, cfg.walkableClimb);
}

// A deep copy of a heightfield's spans, packed into as few pools as they need.
HeightfieldPtr CopyHeightfield(rcContext& ctx, const rcConfig& cfg, const rcHeightfield& from) {
    HeightfieldPtr hf = NewHeightfield(ctx, cfg);
    // The loop below indexes both span arrays with one column number, so the two grids must have
    // the same size.
    if (!hf || hf->width != from.width || hf->height != from.height) return nullptr;
    rcSpanPool* pool = nullptr;
    // Counts as full from the start, so the first span allocates the first pool and an empty field
    // allocates none.
    int used = RC_SPANS_PER_POOL;
    for (int c = 0; c < from.width * from.height; ++c) {
        rcSpan** tail = &hf->spans[c];
        for (const rcSpan* s = from.spans[c]; s; s = s->next) {
            if (used == RC_SPANS_PER_POOL) {
                pool = static_cast<rcSpanPool*>(rcAlloc(sizeof(rcSpanPool), RC_ALLOC_PERM));
                if (!pool) return nullptr;
                // Linked into the field before it is filled, so the field's deleter frees it even
                // if a later allocation fails.
                pool->next = hf->pools;
                hf->pools = pool;
                used = 0;
            }
            rcSpan* copy = &pool->items[used++];
            *copy = *s;
            // The copied link still points into the source field; cut it here, and let the next
            // span of the column attach itself through tail.
            copy->next = nullptr;
            *tail = copy;
            tail = &copy->next;
        }
    }
    // Hands the unused rest of the last pool to the free list, from which Recast takes spans when
    // more triangles are rasterised into this copy.
    for (; pool && used < RC_SPANS_PER_POOL; ++used) {
        pool->items[used].next = hf->freelist;
        hf->freelist = &pool->items[used];
    }
    return hf;
}

// Step 3: keep only the spans an agent can stand on.
void FilterSpans(rcContext& ctx, const rcConfig& cfg, rcHeightfield& hf) {
    // This filter makes low obstacles walkable and the next two take walkable spans away. It must
    // run first, or it could bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, hf);
}

// Step 5. Solids are rasterised as hollow shells: the floor inside a block would read as a walkable room.
// Spans whose floor lies from just below a solid's bottom to below its top are inside it; the
// solid's own top is left alone, so the arena floor keeps its surface.
void MarkSolidInsides(rcContext& ctx, const rcConfig& cfg, const SurfaceGeometry& g, rcCompactHeightfield& chf) {
    // With a cell height of 0.1, a block from 0 to 1 is marked from -0.2 to 0.8: its inner floor
    // at 0 is removed, its top at 1 stays.
    float slack = 2.0f * cfg.ch;
    for (const SolidVolume& v : g.volumes) {
        float lo = v.bottom - slack, hi = v.top - slack;
        // Both ends shift by the same slack, so this skips solids no taller than one cell, and
        // footprints that are no polygon.
        if (hi <= lo + cfg.ch || v.footprint.size() < 3) continue;
        std::vector<float> verts;
        for (Vector3 p : v.footprint) verts.insert(verts.end(), {p.x, p.y, p.z});
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(v.footprint.size()), lo, hi, RC_NULL_AREA, chf);
    }
}

// Steps 7-9: regions, contours, polygons with height detail. Monotone regions, not watershed ones:
// no distance field, and regions without holes round the blocks, which keep the polygon step (the
// costliest, superlinear in a contour's length) short. The START frame rebuilds in a third of the time.
bool Polygonize(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf, rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
    if (!rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, pmesh)) return false;
    return rcBuildPolyMeshDetail(&ctx, pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh);
}

// Step 10: the Detour mesh, one tile.
NavMeshPtr MakeDetourMesh(const rcConfig& cfg, const NavMeshSettings& s, rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
    // Query filters accept a polygon only if it shares a flag bit with them, so one left at 0 is
    // never walked on.
    for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    NavMeshPtr mesh(dtAllocNavMesh());
    // Once init succeeds the mesh owns the data and frees it with its tile; on failure it still
    // belongs to this function.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace

// The field holds exactly the listed triangles, not yet filtered. The lists and settings are kept
// to check whether a later geometry begins the same way.
struct RasterAhead {
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
    NavMeshSettings settings;
    std::vector<float> vertices;
    std::vector<int> triangles;
    HeightfieldPtr hf;
};

void RasterAheadFree::operator()(RasterAhead* ahead) const { delete ahead; }

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Stops before the filters, because they judge spans by what stands above and beside them, and
// more solids may still be added. Null when the field cannot be made.
RasterAheadPtr RasterizeAhead(const SurfaceGeometry& g, const NavMeshSettings& s) {
    rcContext ctx(false);
    rcConfig cfg = MakeConfig(g, s);
    RasterAheadPtr ahead(new RasterAhead{g.boundsMin, g.boundsMax, s, g.vertices, g.triangles, NewHeightfield(ctx, cfg)});
    if (!ahead->hf || !RasterizeFrom(ctx, cfg, g, 0, *ahead->hf)) return nullptr;
    return ahead;
}

namespace {

template <class T>
bool SamePrefix(const std::vector<T>& whole, const std::vector<T>& prefix) {
    // The size test comes first so that memcmp never reads past the shorter array. Bytes are
    // compared, so 0 and -0 differ, which merely costs a fresh rasterising.
    return whole.size() >= prefix.size() && std::memcmp(whole.data(), prefix.data(), prefix.size() * sizeof(T)) == 0;
}

// Steps 1-3, from the solids rasterised ahead when the geometry starts with them.
HeightfieldPtr Rasterize(rcContext& ctx, const rcConfig& cfg, const SurfaceGeometry& g, const NavMeshSettings& s,
                         const RasterAhead* ahead) {
    // The field is copied rather than used directly, since filtering changes it and the one made
    // ahead must stay raw for later builds. Without a match, everything is rasterised from
    // triangle 0.
    bool reuse = ahead && StartsWith(g, s, *ahead);
    HeightfieldPtr hf = reuse ? CopyHeightfield(ctx, cfg, *ahead->hf) : NewHeightfield(ctx, cfg);
    int first = reuse ? TrianglesIn(*ahead) : 0;
    if (!hf || !RasterizeFrom(ctx, cfg, g, first, *hf)) return nullptr;
    FilterSpans(ctx, cfg, *hf);
    return hf;
}

}  // namespace

// The bounds must match exactly because they set the grid's origin and size; a solid that widens
// them makes the old cells useless.
bool StartsWith(const SurfaceGeometry& g, const NavMeshSettings& s, const RasterAhead& ahead) {
    return g.boundsMin == ahead.boundsMin && g.boundsMax == ahead.boundsMax && s == ahead.settings &&
           SamePrefix(g.vertices, ahead.vertices) && SamePrefix(g.triangles, ahead.triangles);
}

bool GrowAhead(RasterAhead& ahead, const SurfaceGeometry& g, const NavMeshSettings& s) {
    if (!StartsWith(g, s, ahead)) return false;
    if (g.triangles.size() == ahead.triangles.size()) return true;
    rcContext ctx(false);
    // Adds only the new triangles: with 12 in the field and 24 in the geometry, numbers 12 to 23.
    // The lists are updated only after this succeeds, so they never name a triangle the field
    // lacks.
    if (!RasterizeFrom(ctx, MakeConfig(g, s), g, TrianglesIn(ahead), *ahead.hf)) return false;
    ahead.vertices = g.vertices;
    ahead.triangles = g.triangles;
    return true;
}

RasterAheadPtr CopyAhead(const RasterAhead& from) {
    rcContext ctx(false);
    // MakeConfig reads nothing but the bounds from a geometry, so a box without triangles gives
    // the same grid.
    SurfaceGeometry box{from.boundsMin, from.boundsMax, {}, {}, {}};
    HeightfieldPtr hf = CopyHeightfield(ctx, MakeConfig(box, from.settings), *from.hf);
    if (!hf) return nullptr;
    return RasterAheadPtr(new RasterAhead{from.boundsMin, from.boundsMax, from.settings, from.vertices, from.triangles, std::move(hf)});
}

int TrianglesIn(const RasterAhead& ahead) { return static_cast<int>(ahead.triangles.size() / 3); }

// Leaves either a mesh or an error text. `ahead` may be null, and one that does not match is
// ignored, so it affects the time taken and not the result.
BuiltNavMesh BuildNavMesh(const SurfaceGeometry& g, const NavMeshSettings& s, const RasterAhead* ahead) {
    BuiltNavMesh out;
    if (g.triangles.empty()) {
        out.error = "no solid collider in the build box";
        return out;
    }
    rcContext ctx(false);
    rcConfig cfg = MakeConfig(g, s);
    auto hf = Rasterize(ctx, cfg, g, s, ahead);
    // Step 4: the open space above each solid span.
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!hf || !chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        out.error = "the heightfield could not be built";
        return out;
    }
    // The compact field has its own copy of what it needs, so the spans can be freed before the
    // polygon steps.
    hf.reset();
    // Has to come before the erosion below, which then keeps the agent's radius clear of these
    // areas too.
    MarkSolidInsides(ctx, cfg, g, *chf);
    // Step 6: keep the agent's radius clear of every edge, then steps 7-9.
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!pmesh || !dmesh || !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !Polygonize(ctx, cfg, *chf, *pmesh, *dmesh)) {
        out.error = "the polygons could not be built";
        return out;
    }
    // Detour refuses to make a mesh without vertices; catching the case here gives a clearer
    // error.
    if (pmesh->npolys == 0) {
        out.error = "nothing walkable";
        return out;
    }
    out.mesh = MakeDetourMesh(cfg, s, *pmesh, *dmesh);
    if (!out.mesh) out.error = "the navigation mesh could not be made";
    out.polygons = out.mesh ? pmesh->npolys : 0;
    return out;
}

}  // namespace engine
