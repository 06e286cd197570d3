// SPDX-License-Identifier: MIT
// Frame time with a window: the showcase arena, 100 zombie models and the HUD at 540x960.
// Run under Xvfb or with SDL_VIDEODRIVER=offscreen; LP_NUM_THREADS=2 gives Mesa two render threads.
//   render_bench [--frames N] [--zombies N] [--hurt 1] [--screenshot FILE]
// --hurt 1 draws the low-health look on every frame: the red vignette over the whole screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/scenes/GameContent.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

// Loads the showcase scene, adds a crowd of zombies and, on request, a full-screen tint, then
// times RunFrame and prints the median, p99 and maximum. main reads the flags, starts the engine,
// builds the scene and runs ten untimed frames before it measures. Draw and swap times are read
// from the render system right after each frame, so the three lists hold one entry per measured
// frame. An exception during the run is printed on stderr and gives exit code 1.
void AddZombies(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* z = BuildModel("zombie");
        // Eleven columns 1.5 apart, centred on x = 0, in rows 2.2 apart from z = -10: i = 12 is
        // column 1 of row 1, at x = -6, z = -7.8.
        const float x = -7.5f + 1.5f * static_cast<float>(i % 11);
        const float zpos = -10.0f + 2.2f * static_cast<float>(i / 11);
        z->transform()->SetPositionAndRotation({x, 0.0f, zpos}, Math::Euler(0.0f, 180.0f + 7.0f * static_cast<float>(i), 0.0f));
    }
}

void AddHurtLook() {
    GameObject* canvas = GameObject::Create("HurtCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = -1;
    GameObject* o = GameObject::Create("HurtVignette", canvas->transform());
    o->AddComponent<RectTransform>()->Stretch();
    auto* image = o->AddComponent<Image>();
    image->sprite = "vignette";
    image->color = {0.88f, 0.08f, 0.11f, 0.5f};
    image->raycastTarget = false;
}

// Sorts its own copy, so the caller's list keeps its order, and picks the nearest rank: 300
// samples at p = 0.99 give 0.99 * 299 + 0.5 = 296.51, index 296. The list must not be empty;
// main's minimum of 10 frames sees to that.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, zombies = 100;
    bool hurt = false;
    std::string screenshot;
    // Arguments are read in pairs: a last flag without a value is ignored, and an unknown flag is
    // skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        // atoi gives 0 for text that is no number, which the lower bound turns into 10 frames.
        if (a == "--frames") frames = std::max(10, std::atoi(argv[i + 1]));
        else if (a == "--zombies") zombies = std::max(0, std::atoi(argv[i + 1]));
        else if (a == "--hurt") hurt = std::atoi(argv[i + 1]) != 0;
        else if (a == "--screenshot") screenshot = argv[i + 1];
    }
    // The last argument 0 lets a driver already set in the environment win.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // sound is not measured here
    const auto dataDir = std::filesystem::temp_directory_path() / "arrowguard-render-bench";
    engine::EngineOptions o;
    o.headless = false;
    o.seed = 1;
    o.dataDir = dataDir;
    o.logToStderr = false;
    try {
        engine::Engine e(o);
        engine::InstallSystems(e);
        RegisterGameContent();
        e.LoadSceneImmediately(2);  // the showcase: a fixed arena and HUD
        AddZombies(zombies);
        if (hurt) AddHurtLook();
        for (int i = 0; i < 10; ++i) e.RunFrame();  // warm caches: glyphs, buffers
        auto* render = e.GetSystem<engine::RenderSystem>();
        std::vector<double> ms, draw, swap;
        for (int i = 0; i < frames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            e.RunFrame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            draw.push_back(render->lastDrawMs());
            swap.push_back(render->lastSwapMs());
        }
        std::printf("render_bench: %dx%d, %d zombies + showcase arena + HUD%s, %d frames, %d draw calls\n",
                    e.screenWidth(), e.screenHeight(), zombies, hurt ? " + hurt vignette" : "", frames,
                    render ? render->drawCalls() : 0);
        std::printf("frame time: median %.2f ms, p99 %.2f ms, max %.2f ms\n", Percentile(ms, 0.5), Percentile(ms, 0.99),
                    Percentile(ms, 1.0));
        if (!screenshot.empty()) engine::WriteScreenshot(e, screenshot);
        std::printf("  of which issuing draws: median %.2f ms; swap (finishing the frame): median %.2f ms\n",
                    Percentile(draw, 0.5), Percentile(swap, 0.5));
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "render_bench: %s\n", ex.what());
        return 1;
    }
    // The engine was destroyed at the end of the try block, before its folder goes; with an
    // error_code a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
