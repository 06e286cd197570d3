// SPDX-License-Identifier: MIT
// Headless battle frames with a crowd of 200 zombies out of the portals: standing (frozen) and
// walking at the archer, who neither shoots nor dies. Prints the median and 99th percentile of one
// frame for each, and the heap allocations a frame makes (all stages, and the contact stage alone).
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerController.h"
#include "platform/animation.h"
#include "support/GameControllerProbe.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using bench::Clock;
using bench::Find;
using bench::Ms;
using bench::Percentile;

constexpr int kZombies = 200;
constexpr int kOpenLevel = 4;  // an arena without inner walls
constexpr int kSettleFrames = 60;
constexpr int kMeasuredFrames = 300;

void Crowd(bool walking) {
    {
        bench::Game game("crowd");
        engine::Engine& e = game.engine();
        game.LoadBattle(kOpenLevel);
        GameController* gc = Find<GameController>(e);
        PlayerController* player = Find<PlayerController>(e);
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 1e6f);  // only the crowd below
        player->anim()->SetEnabled(false);                    // holds its fire
        for (int i = 0; i < kZombies; ++i) GameControllerProbe::Spawn(*gc, Template{"zombie"});
        e.RunFrame();
        if (!walking)
            for (auto& t : gc->enemys())
                if (auto* z = t->gameObject()->GetComponent<Enemy>()) z->Freezing(1e6f);
        std::vector<double> frames;
        long frameAllocations = 0;
        for (int i = 0; i < kSettleFrames + kMeasuredFrames; ++i) {
            player->SetHealth(100);
            long before = allocations.load();
            auto t0 = Clock::now();
            e.RunFrame();
            if (i < kSettleFrames) continue;
            frames.push_back(Ms(Clock::now() - t0));
            frameAllocations += allocations.load() - before;
        }
        auto* physics = e.GetSystem<engine::PhysicsWorld>();
        long before = allocations.load();
        for (int i = 0; i < kMeasuredFrames; ++i) physics->StepPhysics();
        const double contactAllocations = double(allocations.load() - before) / kMeasuredFrames;
        std::printf("%d zombies %s (%zu at the end): frame median %.3f ms, p99 %.3f ms over %zu frames; "
                    "%.1f allocations a frame, %.1f of them in the contact stage\n",
                    kZombies, walking ? "walking" : "standing", gc->enemys().size(), Percentile(frames, 0.5),
                    Percentile(frames, 0.99), frames.size(), double(frameAllocations) / kMeasuredFrames,
                    contactAllocations);
    }
}

}  // namespace

int main() {
    Crowd(false);
    Crowd(true);
    return 0;
}
