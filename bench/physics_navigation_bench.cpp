// Cost of the collision and navigation layers beside the same work done by raw Recast/Detour and
// Bullet calls: the rebuild of a 60 x 60 arena with 100 blocks, and one battle frame with 200 crowd
// agents, 200 path computations and the contact pass over 200 movers. Prints figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAgents = 200;
constexpr int kBlocks = 100;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 150;  // agents are still on their way at the end: no one has arrived
constexpr float kDt = 1.0f / 30.0f;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Box {
    Vector3 centre, size;
};

// The arena: floor with its top at y = 0, four walls, 100 blocks of 2 on distinct grid cells.
std::vector<Box> ArenaBoxes() {
    std::vector<Box> boxes{{Vector3(0, -0.5f, 0), Vector3(60, 1, 60)}};
    for (float s : {-1.0f, 1.0f}) {
        boxes.push_back({Vector3(30.5f * s, 1.5f, 0), Vector3(1, 3, 62)});
        boxes.push_back({Vector3(0, 1.5f, 30.5f * s), Vector3(62, 3, 1)});
    }
    std::mt19937 rng(5);
    std::vector<std::pair<int, int>> cells;
    while (cells.size() < kBlocks) {
        std::pair<int, int> c{static_cast<int>(rng() % 24) - 12, static_cast<int>(rng() % 24) - 12};
        if (std::abs(c.first) < 3 && std::abs(c.second) < 3) continue;  // keep the centre free for the target
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
    for (auto [x, z] : cells) boxes.push_back({Vector3(x * 2.0f + 1, 1, z * 2.0f + 1), Vector3(2)});
    return boxes;
}

Vector3 AgentStart(int i) {
    float a = 6.2831853f * static_cast<float>(i) / kAgents;
    float r = 25.0f + static_cast<float>(i % 3);
    return Vector3(r * std::cos(a), 0, r * std::sin(a));
}

Vector3 Target(int frame) {
    float a = static_cast<float>(frame) * 0.02f;
    return Vector3(2.0f * std::cos(a), 0, 2.0f * std::sin(a));
}

// ---------------------------------------------------------------- the layer

// Walks toward the target like a walking zombie: a fresh path every frame, then the destination.
class Walker : public Component {
public:
    Vector3 target{0.0f};
    NavMeshPath path;
    void Step() {
        auto* agent = gameObject()->GetComponent<NavMeshAgent>();
        agent->CalculatePath(target, path);
        agent->SetDestination(target);
    }
};

struct Times {
    std::vector<double> paths, crowd, contacts;
    void Add(double p, double c, double k) {
        paths.push_back(p);
        crowd.push_back(c);
        contacts.push_back(k);
    }
};

class LayerScene {
public:
    LayerScene() : engine_(Options()) {
        engine::InstallSystems(engine_);
        SceneManager::RegisterScene(0, "bench", [this] { return std::vector<SceneStep>{[this] { Build(); }}; });
        engine_.LoadSceneImmediately(0);
        nav_ = engine_.GetSystem<engine::NavigationSystem>();
        physics_ = engine_.GetSystem<engine::PhysicsWorld>();
    }
    double Rebuild() {
        auto t0 = Clock::now();
        surface_->BuildNavMesh();
        return Ms(t0, Clock::now());
    }
    int polygons() const { return surface_->polygonCount(); }
    // The zombies come after the build, as in a battle.
    void Spawn() {
        for (int i = 0; i < kAgents; ++i) {
            auto* z = GameObject::Create("zombie");
            z->transform()->SetPosition(AgentStart(i));
            auto* c = z->AddComponent<CapsuleCollider>();
            c->SetRadius(0.45f);
            c->SetHeight(1.9f);
            c->SetCenter(Vector3(0, 0.95f, 0));
            auto* agent = z->AddComponent<NavMeshAgent>();
            agent->radius = 0.45f;
            agent->height = 1.9f;
            walkers_.push_back(z->AddComponent<Walker>());
        }
    }
    void Frame(int frame, Times* times) {
        auto t0 = Clock::now();
        for (Walker* w : walkers_) {
            w->target = Target(frame);
            w->Step();
        }
        auto t1 = Clock::now();
        nav_->StepNavigation(kDt);
        auto t2 = Clock::now();
        physics_->StepPhysics();
        auto t3 = Clock::now();
        if (times) times->Add(Ms(t0, t1), Ms(t1, t2), Ms(t2, t3));
    }
    // The same frame through the engine's own loop, with the walkers' step before it.
    double WholeFrame(int frame) {
        auto t0 = Clock::now();
        for (Walker* w : walkers_) {
            w->target = Target(frame);
            w->Step();
        }
        engine_.RunFrame();
        return Ms(t0, Clock::now());
    }

private:
    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = std::filesystem::temp_directory_path() / "arrowguard-bench";
        o.logToStderr = false;
        return o;
    }
    void Build() {
        for (const Box& b : ArenaBoxes()) {
            auto* block = GameObject::Create("block");
            block->transform()->SetPosition(b.centre);
            block->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        for (int i = 0; i < 5; ++i) {
            auto* t = GameObject::Create("mine");
            t->transform()->SetPosition(Vector3(-8 + 4 * i, 0.2f, 4));
            auto* sphere = t->AddComponent<SphereCollider>();
            sphere->isTrigger = true;
            sphere->SetRadius(1.5f);
        }
        surface_ = GameObject::Create("buildArea")->AddComponent<NavMeshSurface>();
        surface_->agentRadius = 0.5f;
        surface_->agentHeight = 1.8f;
    }

    engine::Engine engine_;
    engine::NavigationSystem* nav_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    NavMeshSurface* surface_ = nullptr;
    std::vector<Walker*> walkers_;
};

// ---------------------------------------------------------------- raw Recast/Detour

struct RawMesh {
    dtNavMesh* mesh = nullptr;
    int polygons = 0;
};

void BoxTriangles(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
    int base = static_cast<int>(verts.size() / 3);
    Vector3 h = b.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 p = b.centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    // Outward winding as Recast reads it (its up faces have a positive normal y).
    const int faces[12][3] = {{0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1},
                              {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : faces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
}

RawMesh RawBuild(const std::vector<Box>& boxes) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const Box& b : boxes) BoxTriangles(b, verts, tris);
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = 0.25f;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45;
    cfg.walkableHeight = static_cast<int>(std::ceil(1.8f / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(0.4f / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(0.5f / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    const float bmin[3] = {-30, -10, -30}, bmax[3] = {30, 10, 30};
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    for (size_t i = 1; i < boxes.size(); ++i) {  // the insides of walls and blocks
        Vector3 lo = boxes[i].centre - boxes[i].size * 0.5f, hi = boxes[i].centre + boxes[i].size * 0.5f;
        const float a[3] = {lo.x, lo.y - 0.2f, lo.z}, b[3] = {hi.x, hi.y - 0.2f, hi.z};
        rcMarkBoxArea(&ctx, a, b, RC_NULL_AREA, *chf);
    }
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = 1.8f;
    p.walkableRadius = 0.5f;
    p.walkableClimb = 0.4f;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    RawMesh out{dtAllocNavMesh(), pmesh->npolys};
    out.mesh->init(data, size, DT_TILE_FREE_DATA);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return out;
}

// The Bullet world of the same scene: static boxes, five trigger spheres, 200 moving capsules;
// contacts as sorted pair keys, set against the previous frame's.
struct RawBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> movers;
    std::vector<std::uint64_t> previous, now, entered, left;

    btCollisionObject* Add(btCollisionShape* shape, const btVector3& at, bool mover) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setUserIndex(static_cast<int>(objects.size()));
        o->setActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), mover ? 1 : 2, mover ? 3 : 1);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    explicit RawBullet(const std::vector<Box>& boxes) {
        world.setForceUpdateAllAabbs(false);
        for (const Box& b : boxes)
            Add(new btBoxShape(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), btVector3(b.centre.x, b.centre.y, b.centre.z), false);
        for (int i = 0; i < 5; ++i) Add(new btSphereShape(1.5f), btVector3(-8.0f + 4 * i, 0.2f, 4), true);
        for (int i = 0; i < kAgents; ++i) {
            Vector3 p = AgentStart(i);
            movers.push_back(Add(new btCapsuleShape(0.45f, 1.0f), btVector3(p.x, 0.95f, p.z), true));
        }
    }
    ~RawBullet() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Pass(const std::vector<Vector3>& positions) {
        for (size_t i = 0; i < movers.size(); ++i) {
            // The pass refreshes the bounds of every active (moving) object itself.
            movers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(positions[i].x, positions[i].y + 0.95f, positions[i].z)));
        }
        world.performDiscreteCollisionDetection();
        now.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int j = 0; j < m->getNumContacts(); ++j) touching |= m->getContactPoint(j).getDistance() <= 0;
            if (!touching) continue;
            auto a = static_cast<std::uint64_t>(m->getBody0()->getUserIndex());
            auto b = static_cast<std::uint64_t>(m->getBody1()->getUserIndex());
            now.push_back(std::min(a, b) << 32 | std::max(a, b));
        }
        std::sort(now.begin(), now.end());
        entered.clear();
        left.clear();
        std::set_difference(now.begin(), now.end(), previous.begin(), previous.end(), std::back_inserter(entered));
        std::set_difference(previous.begin(), previous.end(), now.begin(), now.end(), std::back_inserter(left));
        std::swap(previous, now);
    }
};

// Raw Detour and Bullet doing the layer's work: one lookup of the target a frame, each agent's path
// from the polygon the crowd has it on, a target request when it moved, the crowd update, the
// capsules moved to the agents and the contact pass.
class RawScene {
public:
    RawScene() : boxes_(ArenaBoxes()), bullet_(boxes_) {}
    ~RawScene() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        if (mesh_.mesh) dtFreeNavMesh(mesh_.mesh);
    }
    double Rebuild() {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        if (mesh_.mesh) dtFreeNavMesh(mesh_.mesh);
        auto t0 = Clock::now();
        mesh_ = RawBuild(boxes_);
        return Ms(t0, Clock::now());
    }
    int polygons() const { return mesh_.polygons; }
    void Spawn() {
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_.mesh, 2048);
        crowd_ = dtAllocCrowd();
        crowd_->init(256, 0.45f, mesh_.mesh);
        dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 1;
        crowd_->setObstacleAvoidanceParams(0, &avoid);
        dtCrowdAgentParams ap{};
        ap.radius = 0.45f;
        ap.height = 1.9f;
        ap.maxAcceleration = 8;
        ap.maxSpeed = 3.5f;
        ap.collisionQueryRange = ap.radius * 3;
        ap.pathOptimizationRange = ap.radius * 30;
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        ap.separationWeight = 2;
        const float placeExt[3] = {5, 5, 5};
        for (int i = 0; i < kAgents; ++i) {
            Vector3 p = AgentStart(i);
            float at[3] = {p.x, p.y, p.z}, nearest[3];
            dtPolyRef ref = 0;
            query_->findNearestPoly(at, placeExt, &filter_, &ref, nearest);
            crowd_->addAgent(nearest, &ap);
        }
        requested_.assign(kAgents, Vector3(1e9f));
    }
    void Frame(int frame, Times* times) {
        Vector3 target = Target(frame);
        auto t0 = Clock::now();
        const float ext[3] = {2, 4, 2};
        float goal[3] = {target.x, target.y, target.z}, end[3];
        dtPolyRef endRef = 0;
        query_->findNearestPoly(goal, ext, &filter_, &endRef, end);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            int n = 0, corners = 0;
            query_->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, &filter_, polys_.data(), &n, 256);
            query_->findStraightPath(ag->npos, end, polys_.data(), n, straight_.data(), nullptr, nullptr, &corners, 256);
            if (glm::distance(Vector3(end[0], end[1], end[2]), requested_[static_cast<size_t>(i)]) >= 0.1f) {
                crowd_->requestMoveTarget(i, endRef, end);
                requested_[static_cast<size_t>(i)] = Vector3(end[0], end[1], end[2]);
            }
        }
        auto t1 = Clock::now();
        crowd_->update(kDt, nullptr);
        auto t2 = Clock::now();
        for (int i = 0; i < kAgents; ++i) {
            const float* p = crowd_->getAgent(i)->npos;
            positions_[static_cast<size_t>(i)] = Vector3(p[0], p[1], p[2]);
        }
        bullet_.Pass(positions_);
        auto t3 = Clock::now();
        if (times) times->Add(Ms(t0, t1), Ms(t1, t2), Ms(t2, t3));
    }

private:
    std::vector<Box> boxes_;
    RawBullet bullet_;
    RawMesh mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Vector3> requested_;
    std::vector<Vector3> positions_ = std::vector<Vector3>(kAgents);
    std::vector<dtPolyRef> polys_ = std::vector<dtPolyRef>(256);
    std::vector<float> straight_ = std::vector<float>(256 * 3);
};

void Row(const char* name, const Times& t) {
    std::printf("  %-6s %8.3f %8.3f %9.3f %8.3f ms\n", name, Median(t.paths), Median(t.crowd), Median(t.contacts),
                Median(t.paths) + Median(t.crowd) + Median(t.contacts));
}

}  // namespace

// Layer and raw steps alternate, so that both meet the same load of the machine.
int main() {
    LayerScene layer;
    RawScene raw;
    std::vector<double> layerBuilds, rawBuilds;
    for (int i = 0; i < 9; ++i) {
        layerBuilds.push_back(layer.Rebuild());
        rawBuilds.push_back(raw.Rebuild());
    }
    std::printf("navmesh rebuild, 60x60 arena, 100 blocks, cell 0.25 (median of 9)\n");
    std::printf("  layer %7.2f ms  (%d polygons)\n  raw   %7.2f ms  (%d polygons)   ratio %.2f\n", Median(layerBuilds),
                layer.polygons(), Median(rawBuilds), raw.polygons(), Median(layerBuilds) / Median(rawBuilds));
    layer.Spawn();
    raw.Spawn();
    Times layerTimes, rawTimes;
    for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
        bool measured = frame >= kWarmFrames;
        layer.Frame(frame, measured ? &layerTimes : nullptr);
        raw.Frame(frame, measured ? &rawTimes : nullptr);
    }
    std::printf("one frame: %d agents, %d paths, contact pass over %d movers (median of %d frames)\n", kAgents, kAgents,
                kAgents, kFrames);
    std::printf("            paths    crowd  contacts    total\n");
    Row("layer", layerTimes);
    Row("raw", rawTimes);
    double l = Median(layerTimes.paths) + Median(layerTimes.crowd) + Median(layerTimes.contacts);
    double r = Median(rawTimes.paths) + Median(rawTimes.crowd) + Median(rawTimes.contacts);
    std::printf("  ratio  %8.2f %8.2f %9.2f %8.2f\n", Median(layerTimes.paths) / Median(rawTimes.paths),
                Median(layerTimes.crowd) / Median(rawTimes.crowd), Median(layerTimes.contacts) / Median(rawTimes.contacts),
                l / r);
    std::vector<double> whole;
    for (int frame = 0; frame < 60; ++frame) whole.push_back(layer.WholeFrame(kWarmFrames + kFrames + frame));
    std::printf("  the same frame through Engine::RunFrame (walkers' step included): %.3f ms\n", Median(whole));
    return 0;
}
