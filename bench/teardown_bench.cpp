// SPDX-License-Identifier: MIT
// Tearing down a scene of N props (a renderer and a box collider each, as an arena's props are):
// the time to destroy them all should grow with N, not with N squared. Prints milliseconds per N.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void AddProps(int count) {
    GameObject* parent = GameObject::Create("Props");
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("prop", parent->transform());
        o->transform()->SetPosition(Vector3(static_cast<float>(i % 200) * 3.0f, 0.5f, static_cast<float>(i / 200) * 3.0f));
        o->AddComponent<MeshRenderer>();
        o->AddComponent<BoxCollider>();
    }
    for (int i = 0; i < count / 10; ++i) GameObject::Create("loose prop")->AddComponent<MeshRenderer>();
}

// Milliseconds for the engine to destroy the scene and shut down.
double Teardown(int count, const std::filesystem::path& dir) {
    engine::EngineOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.headless = true;
    o.logToStderr = false;
    auto e = std::make_unique<engine::Engine>(o);
    engine::InstallSystems(*e);
    AddProps(count);
    e->RunFrame();
    auto start = Clock::now();
    e.reset();
    return Ms(Clock::now() - start);
}

}  // namespace

int main() {
    auto dir = std::filesystem::temp_directory_path() / ("arrowguard-teardown-bench-" + std::to_string(std::random_device{}()));
    std::printf("%8s %12s %14s\n", "props", "teardown ms", "us per prop");
    for (int count : {1000, 3000, 10000, 30000}) {
        double ms = Teardown(count, dir);
        std::printf("%8d %12.1f %14.2f\n", count, ms, ms * 1000.0 / count);
    }
    std::filesystem::remove_all(dir);
}
