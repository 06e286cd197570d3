// SPDX-License-Identifier: MIT
// The frame of the START button on the largest arena with 60 blocks painted: StartLevel, whose
// rebuild of the walkable surface is most of it. Each round loads a fresh battle scene, paints the
// blocks, and times StartLevel alone, then with the rest of its frame, two ways:
// - a player's START, pressed a third of a second after the last block, the frames paced at 60 Hz;
// - a cold START, pressed on the frame right after the last block.
// One line on stdout:
//   rounds=N frame_median_ms=X frame_max_ms=Y cold_rebuild_median_ms=A cold_frame_median_ms=B
//   cold_frame_max_ms=C polygons=P
// Run it on one core: taskset -c 3 build/start_rebuild_bench [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "game/battle/GameController.h"
#include "platform/navigation.h"

namespace {

constexpr int kLevel = 1;  // the courtyard, 24 x 40: no arena is larger
constexpr int kBlocks = 60;

// 60 blocks on distinct cells of the field, clear of the archer's corner.
std::vector<Vector3> BlockCells() {
    std::mt19937 rng(11);
    std::vector<Vector3> cells;
    while (cells.size() < kBlocks) {
        Vector3 c(2.0f * static_cast<float>(rng() % 12) - 11, 0, 2.0f * static_cast<float>(rng() % 16) - 13);
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
    return cells;
}

struct Round {
    double rebuild = 0, frame = 0;
    int polygons = 0;
};

// A third of a second of frames at 60 Hz: less than any finger takes from the field to START.
void Pause(engine::Engine& e) {
    constexpr int kFrames = 20;
    auto next = bench::Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        next += std::chrono::microseconds(16667);
        e.RunFrame();
        std::this_thread::sleep_until(next);
    }
}

Round Measure(bool pause) {
    bench::Game game("start-rebuild");
    engine::Engine& e = game.engine();
    game.LoadBattle(kLevel);
    auto* gc = bench::Find<GameController>(e);
    const auto& level = gc->Current();
    for (Vector3 cell : BlockCells()) {
        GameObject* b = Instantiate(level.obstracles[0].blockTemplate, cell + level.gridOffset, Math::Identity());
        b->transform()->SetParent(level.buildArea, true);
    }
    e.RunFrame();  // the blocks join the world
    if (pause) Pause(e);
    Round r;
    auto t0 = bench::Clock::now();
    gc->StartLevel();
    r.rebuild = bench::Ms(bench::Clock::now() - t0);
    t0 = bench::Clock::now();
    e.RunFrame();
    r.frame = r.rebuild + bench::Ms(bench::Clock::now() - t0);
    r.polygons = level.buildArea->gameObject()->GetComponent<NavMeshSurface>()->polygonCount();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    std::vector<double> frame, coldRebuild, coldFrame;
    int polygons = 0;
    for (int i = 0; i < rounds; ++i) {
        Round r = Measure(true);
        frame.push_back(r.frame);
        Round cold = Measure(false);
        coldRebuild.push_back(cold.rebuild);
        coldFrame.push_back(cold.frame);
        polygons = cold.polygons;
    }
    std::printf("rounds=%d frame_median_ms=%.3f frame_max_ms=%.3f cold_rebuild_median_ms=%.3f cold_frame_median_ms=%.3f "
                "cold_frame_max_ms=%.3f polygons=%d\n",
                rounds, bench::Percentile(frame, 0.5), bench::Percentile(frame, 1), bench::Percentile(coldRebuild, 0.5),
                bench::Percentile(coldFrame, 0.5), bench::Percentile(coldFrame, 1), polygons);
    return 0;
}
