// SPDX-License-Identifier: MIT
// A long headless run with the playtesting bot at the controls, from the first level on: it builds,
// fights, and goes on with NEXT or RETRY, scene load after scene load. Every frame is timed. One
// line on stdout:
//   frames=N median_ms=X p99_ms=Y max_ms=Z
// and on stderr the ten longest frames with their frame numbers, the battle's state then, and the
// processor time the main thread and the whole process spent in them: a long frame with little of
// either waited (a disk sync, another program on the core), one whose process time exceeds the
// thread's shared the core with a worker of the game's own.
// Run it on one core: taskset -c 3 build/long_run_bench [frames]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "engine/replay/DrivenInput.h"
#include "game/battle/GameController.h"
#include "game/bot/Autoplayer.h"

namespace {

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameCpu {
    double thread = 0, process = 0;
};

const char* StateName(const GameController* gc) {
    static const char* const names[] = {"CREATING", "SPAWNING", "WAITING", "COUNTING", "WIN", "GAMEOVER"};
    return gc ? names[static_cast<int>(gc->gameState())] : "menu";
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 20000;
    bench::Game game("long-run");
    engine::Engine& e = game.engine();
    auto bot = std::make_shared<Autoplayer>();
    e.AddSystem(std::make_unique<engine::DrivenInput>(e, [bot] {
        Autoplayer::Input in = bot->Decide();
        return engine::DrivenFrame{in.pointer, in.back};
    }));
    game.LoadBattle(0);
    std::vector<double> times;
    std::vector<std::pair<double, int>> longest;
    std::vector<const char*> states;
    std::vector<FrameCpu> cpu;
    times.reserve(static_cast<size_t>(frames));
    cpu.reserve(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const FrameCpu c0{CpuMs(CLOCK_THREAD_CPUTIME_ID), CpuMs(CLOCK_PROCESS_CPUTIME_ID)};
        auto t0 = bench::Clock::now();
        e.RunFrame();
        double ms = bench::Ms(bench::Clock::now() - t0);
        times.push_back(ms);
        cpu.push_back({CpuMs(CLOCK_THREAD_CPUTIME_ID) - c0.thread, CpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0.process});
        states.push_back(StateName(bench::Find<GameController>(e)));
        longest.emplace_back(ms, f);
    }
    std::printf("frames=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", frames, bench::Percentile(times, 0.5),
                bench::Percentile(times, 0.99), bench::Percentile(times, 1));
    std::sort(longest.rbegin(), longest.rend());
    for (size_t i = 0; i < std::min<size_t>(10, longest.size()); ++i) {
        const auto f = static_cast<size_t>(longest[i].second);
        std::fprintf(stderr, "  frame %d: %.3f ms (%s), cpu: main thread %.3f ms, process %.3f ms\n", longest[i].second,
                     longest[i].first, states[f], cpu[f].thread, cpu[f].process);
    }
    return 0;
}
