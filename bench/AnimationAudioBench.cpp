// SPDX-License-Identifier: MIT
// Cost of the animation stage with a crowd of animated zombies, of synthesizing the game's sounds
// at start-up, and of mixing overlapping voices for the audio device.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Setup.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "platform/animation.h"

namespace {

// Times three pieces of engine work, each on a headless engine built from the same options with a
// fixed seed. The crowd benchmark registers a scene that spawns the rigs, loads it at once and
// then calls the animation system directly, so the rest of a frame stays out of the figure. The
// two sound benchmarks construct their own AudioSystem on an engine without installing the other
// systems.
engine::EngineOptions Headless() {
    engine::EngineOptions o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = std::filesystem::temp_directory_path() / "arrowguard-bench";
    o.logToStderr = false;
    return o;
}

GameObject* Zombie(int i) {
    GameObject* z = GameObject::Create("Zombie" + std::to_string(i));
    GameObject* model = GameObject::Create("zombie", z->transform());
    for (const char* p : {"LegL", "LegR", "Body"}) GameObject::Create(p, model->transform());
    Transform* body = model->transform()->Find("Body");
    for (const char* p : {"Head", "ArmL", "ArmR"}) GameObject::Create(p, body);
    // The controller alternates by i % 2 and the state cycles by i % 3, so the mix repeats every
    // six zombies: 4 is "zombie" running, 5 is "zombieAlternative" attacking.
    auto* a = z->AddComponent<Animator>(i % 2 ? "zombieAlternative" : "zombie");
    if (i % 3 == 1) a->SetBool("Running", true);
    if (i % 3 == 2) a->SetBool("Attacking", true);
    return z;
}

void BM_AnimationStage(benchmark::State& state) {
    engine::Engine e(Headless());
    engine::InstallSystems(e);
    auto* system = e.GetSystem<engine::AnimationSystem>();
    SceneManager::RegisterScene(0, "crowd", [n = state.range(0)] {
        return std::vector<SceneStep>{[n] {
            for (int i = 0; i < n; ++i) Zombie(i);
        }};
    });
    e.LoadSceneImmediately(0);
    for (auto _ : state) system->StepAnimation(1.0f / 30.0f);
    state.SetLabel(std::to_string(state.range(0)) + " zombies");
}
BENCHMARK(BM_AnimationStage)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeGameSounds(benchmark::State& state) {
    engine::Engine e(Headless());
    for (auto _ : state) {
        // Built anew in each iteration, so construction, the lookup of every clip and destruction
        // all fall inside the timed loop.
        engine::AudioSystem audio(e);
        for (const std::string& name : audio.ClipNames()) benchmark::DoNotOptimize(audio.FindClip(name));
    }
}
BENCHMARK(BM_SynthesizeGameSounds)->Unit(benchmark::kMillisecond);

void BM_MixVoices(benchmark::State& state) {
    engine::Engine e(Headless());
    engine::AudioSystem audio(e);
    std::vector<float> out(512);
    auto clip = audio.FindClip("Win");
    for (auto _ : state) {
        // With the clock stopped, voices that ended in earlier mixes are replaced, so each timed
        // Mix starts with at least range(0) active.
        state.PauseTiming();
        while (audio.mixer().activeVoices() < state.range(0)) audio.mixer().Play(clip, 0.5f);
        state.ResumeTiming();
        audio.mixer().Mix(out.data(), 512);
    }
    state.SetLabel(std::to_string(state.range(0)) + " voices, 512 samples");
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
