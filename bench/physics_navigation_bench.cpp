// SPDX-License-Identifier: MIT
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

#include "RawLibraries.h"
#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace {

using Clock = std::chrono::steady_clock;
// Must stay at or below 256, the number of agent slots RawScene::Spawn gives its crowd. It also
// sets the angle between neighbours in AgentStart.
constexpr int kAgents = 200;
constexpr int kBlocks = 100;
// These frames run in full but pass a null Times, so 180 frames are simulated and 150 give
// samples.
constexpr int kWarmFrames = 30;
constexpr int kFrames = 150;  // agents are still on their way at the end: no one has arrived
constexpr float kDt = 1.0f / 30.0f;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Takes its own copy, so the caller's samples keep their order. It needs at least one value. An
// odd count gives the true middle (9 values: index 4), an even one the upper of the two middle
// values (150 values: index 75).
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using raw::Box;

// The arena: floor with its top at y = 0, four walls, 100 blocks of 2 on distinct grid cells.
std::vector<Box> ArenaBoxes() {
    std::vector<Box> boxes{{Vector3(0, -0.5f, 0), Vector3(60, 1, 60)}};
    // The wall centres at 30.5 with a thickness of 1 put the inner faces at 30, flush with the
    // floor's edge. The length of 62 closes the corners.
    for (float s : {-1.0f, 1.0f}) {
        boxes.push_back({Vector3(30.5f * s, 1.5f, 0), Vector3(1, 3, 62)});
        boxes.push_back({Vector3(0, 1.5f, 30.5f * s), Vector3(62, 3, 1)});
    }
    // Each scene calls this function for itself. The fixed seed gives both the same blocks,
    // without which the two columns of figures could not be compared.
    std::mt19937 rng(5);
    std::vector<std::pair<int, int>> cells;
    while (cells.size() < kBlocks) {
        std::pair<int, int> c{static_cast<int>(rng() % 24) - 12, static_cast<int>(rng() % 24) - 12};
        // Drops the 5 x 5 cells from -2 to 2, which keeps x and z from -4 to 6 clear around the
        // target's circle of radius 2. That leaves 551 of the 576 cells, so the search for 100
        // distinct ones can finish.
        if (std::abs(c.first) < 3 && std::abs(c.second) < 3) continue;  // keep the centre free for the target
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
    // A cell is 2 units wide and its block fills it: cell 3 has its centre at 7 and spans 6 to 8.
    // The height of 1 for the centre stands the block on the floor.
    for (auto [x, z] : cells) boxes.push_back({Vector3(x * 2.0f + 1, 1, z * 2.0f + 1), Vector3(2)});
    return boxes;
}

Vector3 AgentStart(int i) {
    // Neighbours are 1.8 degrees apart, about 0.79 units at radius 25, which is less than the 0.9
    // width of an agent. Cycling the radius through 25, 26 and 27 keeps them from starting inside
    // one another.
    float a = 6.2831853f * static_cast<float>(i) / kAgents;
    float r = 25.0f + static_cast<float>(i % 3);
    return Vector3(r * std::cos(a), 0, r * std::sin(a));
}

Vector3 Target(int frame) {
    // The target moves 0.02 radians a frame on a circle of radius 2, about 0.04 units, so the
    // paths have a new end each frame.
    float a = static_cast<float>(frame) * 0.02f;
    return Vector3(2.0f * std::cos(a), 0, 2.0f * std::sin(a));
}

// ---------------------------------------------------------------- the layer

// Walks toward the target like a walking zombie: a fresh path every frame, then the destination.
class Walker : public Component {
public:
    Vector3 target{0.0f};
    NavMeshPath path;
    // Called by the scene and not by the engine's loop, so that its cost can be timed apart.
    // Nothing here reads the path; it is computed for the work it takes.
    void Step() {
        auto* agent = gameObject()->GetComponent<NavMeshAgent>();
        agent->CalculatePath(target, path);
        agent->SetDestination(target);
    }
};

// One entry in each list per measured frame, so the three stay the same length.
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
        // Loading the scene runs Build through this lambda, and Build sets surface_, so the load
        // must come before any Rebuild. The lambda holds this, so the object has to stay where it
        // is.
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
            // Half of the height of 1.9, so the capsule stands on the object's position instead of
            // being centred on it.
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
        // Navigation runs before the contact pass, the same order as in RawScene::Frame, so the
        // columns of the two rows cover matching stages.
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
    // Static because it runs in the constructor's initializer list, before engine_ exists.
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
        // Five triggers at x = -8, -4, 0, 4 and 8, matched by the spheres RawScene adds to its own
        // contact world.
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

// Raw Detour and Bullet doing the layer's work: one lookup of the target a frame, each agent's path
// from the polygon the crowd has it on, a target request when it moved, the crowd update, the
// capsules moved to the agents and the contact pass.
class RawScene {
public:
    RawScene() : boxes_(ArenaBoxes()) {
        for (const Box& b : boxes_) bullet_.AddBox(b);
        for (int i = 0; i < 5; ++i) bullet_.Add(new btSphereShape(1.5f), Vector3(-8.0f + 4 * i, 0.2f, 4), true);
        for (int i = 0; i < kAgents; ++i) bullet_.AddMover(AgentStart(i), 0.45f, 1.9f);
    }
    // The crowd and the query refer to the mesh, so they go first. Detour's free functions for
    // those two accept null, which covers a scene that was never spawned.
    ~RawScene() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        if (mesh_.mesh) dtFreeNavMesh(mesh_.mesh);
    }
    // The old crowd and mesh are freed before the clock starts, so the figure covers building
    // alone. All rebuilds must come before Spawn, because query_ is bound to the current mesh and
    // is not renewed here.
    double Rebuild() {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        if (mesh_.mesh) dtFreeNavMesh(mesh_.mesh);
        auto t0 = Clock::now();
        mesh_ = raw::Build(boxes_, Vector3(-30, -10, -30), Vector3(30, 10, 30), 0.5f);
        return Ms(t0, Clock::now());
    }
    int polygons() const { return mesh_.polygons; }
    void Spawn() {
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_.mesh, 2048);
        crowd_ = dtAllocCrowd();
        // A new crowd hands out its slots in order, so agent i gets index i. Frame relies on that
        // for requested_, and for positions_, which must line up with the movers added in the
        // constructor.
        crowd_->init(256, 0.45f, mesh_.mesh);
        raw::CheapAvoidance(*crowd_);
        dtCrowdAgentParams ap = raw::AgentParams(0.45f, 1.9f, 3.5f);
        // AgentStart takes no account of the blocks, so the search reaches 5 units each way to
        // find walkable ground near the start.
        const float placeExt[3] = {5, 5, 5};
        for (int i = 0; i < kAgents; ++i) {
            Vector3 p = AgentStart(i);
            float at[3] = {p.x, p.y, p.z}, nearest[3];
            dtPolyRef ref = 0;
            query_->findNearestPoly(at, placeExt, &filter_, &ref, nearest);
            crowd_->addAgent(nearest, &ap);
        }
        // A point far outside the arena, so the first frame requests a target for each agent.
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
            // The path and its corners are not used afterwards; they stand for the layer's
            // CalculatePath. The agents move by the requestMoveTarget below, for which the crowd
            // plans its own route.
            query_->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, &filter_, polys_.data(), &n, 256);
            query_->findStraightPath(ag->npos, end, polys_.data(), n, straight_.data(), nullptr, nullptr, &corners, 256);
            // With the goal moving about 0.04 a frame, two frames give 0.08 and three give 0.12,
            // so a new request goes out about every third frame.
            if (glm::distance(Vector3(end[0], end[1], end[2]), requested_[static_cast<size_t>(i)]) >= 0.1f) {
                crowd_->requestMoveTarget(i, endRef, end);
                requested_[static_cast<size_t>(i)] = Vector3(end[0], end[1], end[2]);
            }
        }
        auto t1 = Clock::now();
        crowd_->update(kDt, nullptr);
        auto t2 = Clock::now();
        // This copy comes after t2 and so counts towards the contact time.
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
    raw::Collision bullet_;
    raw::Mesh mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Vector3> requested_;
    std::vector<Vector3> positions_ = std::vector<Vector3>(kAgents);
    // The sizes here must match the limit of 256 passed to findPath and findStraightPath; a corner
    // takes three floats.
    std::vector<dtPolyRef> polys_ = std::vector<dtPolyRef>(256);
    std::vector<float> straight_ = std::vector<float>(256 * 3);
};

// The total is the sum of the three medians, not the median of whole frames, so it can differ
// slightly from the latter.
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
    // Both spawn on the mesh left by the ninth rebuild.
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
    // Layer divided by raw: 1.00 means equal cost, and a larger figure is what the layer adds.
    std::printf("  ratio  %8.2f %8.2f %9.2f %8.2f\n", Median(layerTimes.paths) / Median(rawTimes.paths),
                Median(layerTimes.crowd) / Median(rawTimes.crowd), Median(layerTimes.contacts) / Median(rawTimes.contacts),
                l / r);
    std::vector<double> whole;
    // The frame numbers go on from 180 to 239, so the target continues along its circle without a
    // jump.
    for (int frame = 0; frame < 60; ++frame) whole.push_back(layer.WholeFrame(kWarmFrames + kFrames + frame));
    std::printf("  the same frame through Engine::RunFrame (walkers' step included): %.3f ms\n", Median(whole));
    return 0;
}
