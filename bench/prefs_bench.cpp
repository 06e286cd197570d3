// SPDX-License-Identifier: MIT
// One protected write and one protected read on the real SQLite store, in microseconds; and the
// writes of a purchase, one by one and as one transaction.
// Each call hashes the key and runs DES afresh; the write is committed before it returns.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/profile/ProtectedPrefs.h"

namespace {

class Store {
public:
    Store()
        : dir_(std::filesystem::temp_directory_path() /
               ("arrowguard-bench-" + std::to_string(std::random_device{}()))) {
        engine::EngineOptions options;
        options.dataDir = dir_;
        options.logToStderr = false;
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->AddSystem(std::make_unique<engine::PrefsSystem>(*engine_));
    }
    ~Store() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

void SetInt(benchmark::State& state) {
    Store store;
    int value = 0;
    for (auto _ : state) ProtectedPrefs::SetInt("mob.ads.activityHandler", ++value);
}
BENCHMARK(SetInt)->Unit(benchmark::kMicrosecond);

void GetInt(benchmark::State& state) {
    Store store;
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 120);
    for (auto _ : state) benchmark::DoNotOptimize(ProtectedPrefs::GetInt("mob.ads.activityHandler", 0));
}
BENCHMARK(GetInt)->Unit(benchmark::kMicrosecond);

// The three writes of an outfit bought in the store (selection, balance, owned marker), one commit
// each against one transaction for all three.
void Purchase(benchmark::State& state, bool together) {
    Store store;
    int value = 0;
    for (auto _ : state) {
        std::optional<ProtectedPrefs::Transaction> purchase;
        if (together) purchase.emplace();
        ProtectedPrefs::SetInt("mob.ads.activity", ++value % 7);
        ProtectedPrefs::SetInt("mob.ads.activityHandler", value);
        ProtectedPrefs::SetInt("mob.ads.activity" + std::to_string(value % 7), 1);
    }
}
BENCHMARK_CAPTURE(Purchase, separate_writes, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Purchase, one_transaction, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
