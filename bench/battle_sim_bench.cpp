// SPDX-License-Identifier: MIT
// The battle's cost per frame with 50, 200 and 500 zombies walking and running at the archer round
// 60 blocks, beside the raw library cost of the same work: the same crowd, the walkers' paths and
// the contact pass driven straight through Detour and Bullet. One line per size on stdout:
//   zombies=N ms_per_frame=X raw_ms_per_frame=Y
// where X is a whole headless battle frame (every component, crowd, contacts, animation) and Y the
// raw paths, crowd and contacts alone, both medians; each size's surface polygons and X / Y go to
// stderr. Run it on one core: taskset -c 3 build/battle_sim_bench [sizes...]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "RawLibraries.h"
#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/GameContent.h"
#include "support/GameControllerProbe.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel = 1;          // the courtyard: a walled 24 x 40 field
constexpr int kBlocks = 60;
constexpr int kWarmFrames = 30;
constexpr int kFrames = 240;       // 8 s: the zombies close in and crowd round the archer
constexpr float kDt = 1.0f / 30.0f;
constexpr float kRadius = 0.45f, kHeight = 1.9f, kWalk = 3.5f, kRun = 5.0f;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool Runs(int i) { return i % 2 == 1; }  // every other zombie has noticed the archer

template <class T>
T* Find(engine::Engine& e) {
    for (auto& o : e.objects())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}

// 60 blocks on distinct cells of the middle of the field, clear of the archer's corner.
std::vector<Vector3> BlockCells() {
    std::mt19937 rng(11);
    std::vector<Vector3> cells;
    while (cells.size() < kBlocks) {
        Vector3 c(2.0f * static_cast<float>(rng() % 12) - 11, 0, 2.0f * static_cast<float>(rng() % 14) - 13);
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
    return cells;
}

// ---------------------------------------------------------------- the game's own battle

class Battle {
public:
    Battle(int zombies, const std::filesystem::path& dataDir) : engine_(Options(dataDir)) {
        engine::InstallSystems(engine_);
        RegisterGameContent();
        ProtectedPrefs::SetInt("activityplay", kLevel);
        engine_.LoadSceneImmediately(1);
        engine_.RunFrame();
        gc_ = Find<GameController>(engine_);
        player_ = Find<PlayerController>(engine_);
        PlaceBlocks();
        gc_->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc_, 1e9f);  // the bench spawns its own crowd
        player_->SetHealth(1e9f);     // the archer stands whatever comes at it
        Spawn(zombies);
        nav_ = engine_.GetSystem<engine::NavigationSystem>();
        physics_ = engine_.GetSystem<engine::PhysicsWorld>();
    }
    double Frame(int frame) {
        gc_->sceneData().joystick->direction = Vector2(std::sin(static_cast<float>(frame) * 0.03f), 0.3f * std::cos(static_cast<float>(frame) * 0.05f));
        auto t0 = Clock::now();
        engine_.RunFrame();
        return Ms(t0, Clock::now());
    }
    Vector3 Archer() const { return player_->transform()->position(); }
    const std::vector<Vector3>& starts() const { return starts_; }
    /// The boxes the walkable surface was built from: floor first, then walls, props and blocks.
    std::vector<raw::Box> Boxes() const {
        std::vector<raw::Box> boxes;
        for (Collider* c : physics_->Colliders()) {
            if (c->isTrigger || c->shape() != ColliderShape::Box || c->gameObject()->CompareTag("Enemy")) continue;
            auto [lo, hi] = c->bounds();
            boxes.push_back({(lo + hi) * 0.5f, hi - lo});
        }
        std::stable_partition(boxes.begin(), boxes.end(), [](const raw::Box& b) { return b.size.x >= 20 && b.size.z >= 20; });
        return boxes;
    }
    int polygons() const {
        return gc_->Current().buildArea->gameObject()->GetComponent<NavMeshSurface>()->polygonCount();
    }

private:
    static engine::EngineOptions Options(const std::filesystem::path& dataDir) {
        engine::EngineOptions o;
        o.headless = true;
        o.seed = 1;
        o.dataDir = dataDir;
        o.logToStderr = false;
        return o;
    }
    void PlaceBlocks() {
        const auto& level = gc_->Current();
        for (Vector3 cell : BlockCells()) {
            GameObject* b = Instantiate(level.obstracles[0].blockTemplate, cell + level.gridOffset, Math::Identity());
            b->transform()->SetParent(level.buildArea, true);
        }
    }
    // Zombies stand on surface points of the far half of the field, as if spawned over time.
    void Spawn(int zombies) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-11, 11), z(-4, 19);
        while (static_cast<int>(starts_.size()) < zombies) {
            Vector3 at;
            if (!NavMesh::SamplePosition(Vector3(x(rng), 0, z(rng)), at, 0.5f)) continue;
            GameObject* o = Instantiate(Template{"zombie"}, at, Math::Identity());
            auto* e = o->GetComponent<Enemy>();
            e->Controller(gc_);
            GameControllerProbe::AddEnemy(*gc_, o->transform());
            if (Runs(static_cast<int>(starts_.size()))) e->Angry();
            starts_.push_back(at);
        }
    }

    engine::Engine engine_;
    GameController* gc_ = nullptr;
    PlayerController* player_ = nullptr;
    engine::NavigationSystem* nav_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    std::vector<Vector3> starts_;
};

// ---------------------------------------------------------------- raw Detour and Bullet

// What the layers do for the battle, through the libraries: a walking zombie's path every frame,
// a target request when the archer moved, the crowd update, the capsules moved to the agents and
// the contact pass with its enter and exit sets.
class RawBattle {
public:
    RawBattle(const std::vector<raw::Box>& boxes, const std::vector<Vector3>& starts, Vector3 archer) {
        mesh_ = raw::Build(boxes, Vector3(-12.5f, -2, -20.5f), Vector3(12.5f, 6, 20.5f), 0.5f);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_.mesh, 2048);
        crowd_ = dtAllocCrowd();
        crowd_->init(static_cast<int>(starts.size()), kRadius, mesh_.mesh);
        raw::CheapAvoidance(*crowd_);
        const float ext[3] = {5, 5, 5};
        for (size_t i = 0; i < starts.size(); ++i) {
            float at[3] = {starts[i].x, starts[i].y, starts[i].z}, nearest[3];
            dtPolyRef ref = 0;
            query_->findNearestPoly(at, ext, &filter_, &ref, nearest);
            dtCrowdAgentParams ap = raw::AgentParams(kRadius, kHeight, Runs(static_cast<int>(i)) ? kRun : kWalk);
            crowd_->addAgent(nearest, &ap);
        }
        for (const raw::Box& b : boxes) bullet_.AddBox(b);
        for (Vector3 s : starts) bullet_.AddMover(s, 0.6f, kHeight);
        bullet_.AddMover(archer, 0.4f, 1.8f);
        feet_.resize(starts.size() + 1);
        requested_.assign(starts.size(), Vector3(1e9f));
    }
    ~RawBattle() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_.mesh);
    }
    RawBattle(const RawBattle&) = delete;
    RawBattle& operator=(const RawBattle&) = delete;

    double Frame(Vector3 archer) {
        auto t0 = Clock::now();
        const float ext[3] = {2, 4, 2};
        float goal[3] = {archer.x, archer.y, archer.z}, end[3];
        dtPolyRef endRef = 0;
        query_->findNearestPoly(goal, ext, &filter_, &endRef, end);
        int n = crowd_->getAgentCount();
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            if (!Runs(i)) {
                int polys = 0, corners = 0;
                query_->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, &filter_, polys_.data(), &polys, 256);
                query_->findStraightPath(ag->npos, end, polys_.data(), polys, straight_.data(), nullptr, nullptr, &corners, 256);
            }
            Vector3 e(end[0], end[1], end[2]);
            if (glm::distance(e, requested_[static_cast<size_t>(i)]) >= 0.1f) {
                crowd_->requestMoveTarget(i, endRef, end);
                requested_[static_cast<size_t>(i)] = e;
            }
        }
        crowd_->update(kDt, nullptr);
        for (int i = 0; i < n; ++i) {
            const float* p = crowd_->getAgent(i)->npos;
            feet_[static_cast<size_t>(i)] = Vector3(p[0], p[1], p[2]);
        }
        feet_.back() = archer;
        bullet_.Pass(feet_);
        return Ms(t0, Clock::now());
    }
    int polygons() const { return mesh_.polygons; }

private:
    raw::Mesh mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    raw::Collision bullet_;
    std::vector<Vector3> feet_, requested_;
    std::vector<dtPolyRef> polys_ = std::vector<dtPolyRef>(256);
    std::vector<float> straight_ = std::vector<float>(256 * 3);
};

void Run(int zombies, const std::filesystem::path& dataDir) {
    Battle battle(zombies, dataDir);
    RawBattle rawBattle(battle.Boxes(), battle.starts(), battle.Archer());
    std::vector<double> layer, raw;
    // Layer and raw frames alternate so that both meet the same load of the machine.
    for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
        double l = battle.Frame(frame);
        double r = rawBattle.Frame(battle.Archer());
        if (frame < kWarmFrames) continue;
        layer.push_back(l);
        raw.push_back(r);
    }
    std::printf("zombies=%d ms_per_frame=%.3f raw_ms_per_frame=%.3f\n", zombies, Median(layer), Median(raw));
    std::fflush(stdout);
    std::fprintf(stderr, "  %d zombies: surface polygons %d (raw %d), ratio %.2f\n", zombies, battle.polygons(),
                 rawBattle.polygons(), Median(layer) / Median(raw));
}

}  // namespace

// Sizes may be given on the command line (e.g. 200 alone, for a profiler).
int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("arrowguard-battle-sim-" + std::to_string(std::random_device{}()));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {50, 200, 500};
    for (int zombies : sizes) {
        Run(zombies, dir);
        std::filesystem::remove_all(dir);
    }
    return 0;
}
