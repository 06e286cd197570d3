// One protected write and one protected read on the real SQLite store, in microseconds.
// Each call hashes the key and runs DES afresh; the write is committed before it returns.
#include <benchmark/benchmark.h>

#include <filesystem>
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

}  // namespace

BENCHMARK_MAIN();
