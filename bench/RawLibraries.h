// SPDX-License-Identifier: MIT
#pragma once
// The work of the navigation and collision layers done by raw Recast/Detour and Bullet calls, for
// benchmarks that set the layers' cost beside the libraries' own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/math.h"

namespace raw {

// Builds a Detour navmesh from plain boxes and runs a Bullet contact pass over boxes and capsules.
// Build turns the boxes into triangles, takes them through the Recast stages with the numbers from
// Config, and passes the polygon meshes to Detour, which packs them into a navmesh. Collision is
// independent of that path: boxes and movers are added first, then each Pass places the movers,
// detects contacts and leaves the changes in entered and left. The last two functions set up a
// crowd that runs on such a mesh.
struct Box {
    Vector3 centre, size;
};

// Has no destructor: whoever receives it must release mesh with dtFreeNavMesh.
struct Mesh {
    dtNavMesh* mesh = nullptr;
    int polygons = 0;
};

// Appends to both vectors, so many boxes can share them; base shifts this box's indices past the
// vertices already there.
inline void BoxTriangles(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
    int base = static_cast<int>(verts.size() / 3);
    Vector3 h = b.size * 0.5f;
    // Bits 0, 1 and 2 of i pick the high side in x, y and z: corner 5 is +x, -y, +z. The face
    // table relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        Vector3 p = b.centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    // Outward winding as Recast reads it (its up faces have a positive normal y).
    const int faces[12][3] = {{0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1},
                              {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : faces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
}

inline rcConfig Config(Vector3 lo, Vector3 hi, float agentRadius) {
    rcConfig cfg{};
    cfg.cs = 0.25f;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45;
    // Recast wants these limits in cells. Headroom and radius round up and climb rounds down, so
    // the grid never allows more than the real sizes: 1.8 / 0.1 gives 18, 0.4 / 0.1 gives 4, and a
    // radius of 0.45 / 0.25 = 1.8 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(1.8f / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(0.4f / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits count cells: 64 cells of 0.25 x 0.25 are 4 square units, 400 are 25.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    // Unlike the cell counts above, the detail settings are in world units: a sample every 1.5,
    // with at most 0.1 height error.
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    const float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Needs the bounds and cell size already set; a field 25 by 41 units becomes 100 by 164 cells.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

inline Mesh Detour(rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh, const rcConfig& cfg, float agentRadius) {
    // Recast leaves the flags at zero, and Detour's default query filter rejects a polygon with no
    // flag set, so without this no query would find any surface.
    for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    // Detour takes these in world units, so the cell counts in cfg (18 and 4) must not be passed
    // here.
    p.walkableHeight = 1.8f;
    p.walkableRadius = agentRadius;
    p.walkableClimb = 0.4f;
    rcVcopy(p.bmin, pmesh.bmin);
    rcVcopy(p.bmax, pmesh.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    Mesh out{dtAllocNavMesh(), pmesh.npolys};
    // DT_TILE_FREE_DATA gives the navmesh ownership of data, which is then freed along with it.
    out.mesh->init(data, size, DT_TILE_FREE_DATA);
    return out;
}

/// A solo navmesh of `boxes` (the first one the floor) within lo..hi; the insides of the others are
/// marked unwalkable, as the layer does.
inline Mesh Build(const std::vector<Box>& boxes, Vector3 lo, Vector3 hi, float agentRadius) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const Box& b : boxes) BoxTriangles(b, verts, tris);
    rcContext ctx(false);
    rcConfig cfg = Config(lo, hi, agentRadius);
    int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is the unwalkable area. The next call marks only triangles that face up within the
    // slope limit; sides and undersides are still rasterized, as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    // This filter can make spans walkable again, so it runs before the two that remove ledges and
    // low ceilings; run later, it could restore what they rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Starts at 1 because box 0 is the floor, so the order of boxes matters.
    for (size_t i = 1; i < boxes.size(); ++i) {
        Vector3 a3 = boxes[i].centre - boxes[i].size * 0.5f, b3 = boxes[i].centre + boxes[i].size * 0.5f;
        // Lowering the box by 0.2, two cells, catches the ground at its foot but not its own top:
        // a block from 0 to 1 marks -0.2 to 0.8.
        const float a[3] = {a3.x, a3.y - 0.2f, a3.z}, b[3] = {b3.x, b3.y - 0.2f, b3.z};
        rcMarkBoxArea(&ctx, a, b, RC_NULL_AREA, *chf);
    }
    // Follows the marking so that the agent's radius is kept clear of the blocked boxes too.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions floods outward along this distance field, so it must be built first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Samples surface heights from the compact heightfield, which therefore has to live until this
    // point.
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    Mesh out = Detour(*pmesh, *dmesh, cfg, agentRadius);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return out;
}

/// A Bullet collision world of static boxes and moving shapes; contacts are found once a pass as
/// sorted pair keys and set against the previous pass's, for enter and exit events.
struct Collision {
    btDefaultCollisionConfiguration config;
    // The dispatcher and world keep pointers to the members above them, so this declaration order
    // must stay.
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> movers;
    std::vector<float> moverLift;  // from the foot position to the shape's centre
    // Each key holds two indices into objects; previous stays sorted between passes, as the set
    // differences require.
    std::vector<std::uint64_t> previous, now, entered, left;

    // Bullet then refreshes bounds of active objects only, so the sleeping boxes cost no update in
    // a pass.
    Collision() { world.setForceUpdateAllAabbs(false); }
    Collision(const Collision&) = delete;
    Collision& operator=(const Collision&) = delete;
    ~Collision() {
        // The objects are destroyed before the world, being declared after it, and the world's own
        // destructor still visits what it holds, so they are taken out first.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Takes ownership of shape. The returned pointer stays valid as objects grows, because the
    // vector holds the object through a unique_ptr.
    btCollisionObject* Add(btCollisionShape* shape, Vector3 at, bool mover) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setUserIndex(static_cast<int>(objects.size()));
        o->setActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Movers are group 1 with mask 3, boxes group 2 with mask 1: movers meet movers and boxes,
        // while two boxes (2 & 1 = 0) are never paired.
        world.addCollisionObject(o.get(), mover ? 1 : 2, mover ? 3 : 1);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    void AddBox(const Box& b) { Add(new btBoxShape(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), b.centre, false); }
    /// An upright capsule standing at `foot`; it moves with Pass.
    void AddMover(Vector3 foot, float radius, float height) {
        // Bullet's capsule height covers only the part between the cap centres: height 1.9 with
        // radius 0.6 passes 0.7, and the centre sits 0.95 above the foot.
        movers.push_back(Add(new btCapsuleShape(radius, height - 2 * radius), foot + Vector3(0, height * 0.5f, 0), true));
        moverLift.push_back(height * 0.5f);
    }
    void Pass(const std::vector<Vector3>& feet) {
        // Feet are matched to movers in the order of AddMover; a surplus on either side is
        // ignored.
        for (size_t i = 0; i < movers.size() && i < feet.size(); ++i) {
            Vector3 c = feet[i] + Vector3(0, moverLift[i], 0);
            movers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        }
        world.performDiscreteCollisionDetection();
        now.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            // Bullet also keeps points that are close but still apart, so a pair counts only when
            // some point has distance zero or less.
            for (int j = 0; j < m->getNumContacts(); ++j) touching |= m->getContactPoint(j).getDistance() <= 0;
            if (!touching) continue;
            auto a = static_cast<std::uint64_t>(m->getBody0()->getUserIndex());
            auto b = static_cast<std::uint64_t>(m->getBody1()->getUserIndex());
            // The smaller index goes in the high half, so bodies 7 and 2 give the same key in
            // either order: 2 << 32 | 7.
            now.push_back(std::min(a, b) << 32 | std::max(a, b));
        }
        std::sort(now.begin(), now.end());
        entered.clear();
        left.clear();
        std::set_difference(now.begin(), now.end(), previous.begin(), previous.end(), std::back_inserter(entered));
        std::set_difference(previous.begin(), previous.end(), now.begin(), now.end(), std::back_inserter(left));
        // Makes this pass the next one's reference and recycles the old buffer; afterwards now
        // holds the older keys.
        std::swap(previous, now);
    }
};

/// The crowd's settings the navigation layer uses: cheap avoidance, the same agent flags.
inline void CheapAvoidance(dtCrowd& crowd) {
    // Edits a copy of slot 0 and writes it back, keeping the fields not named here.
    dtObstacleAvoidanceParams avoid = *crowd.getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(0, &avoid);
}

inline dtCrowdAgentParams AgentParams(float radius, float height, float speed) {
    // Zeroing leaves the avoidance type at 0, the slot CheapAvoidance changes.
    dtCrowdAgentParams ap{};
    ap.radius = radius;
    ap.height = height;
    ap.maxAcceleration = 8;
    ap.maxSpeed = speed;
    // Both ranges scale with the radius: 0.45 gives 1.35 for neighbours and 13.5 for path
    // shortcuts.
    ap.collisionQueryRange = ap.radius * 3;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.separationWeight = 2;
    return ap;
}

}  // namespace raw
