// The menu: painting the map areas' pictures (each once per run, when a window first shows it), the
// menu scene's assembly, and the play button's asynchronous load of the battle: how many frames the
// loading bar is on screen and how long the longest of them takes.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/ui/Pictures.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/MapPictures.h"
#include "game/scenes/MenuContent.h"

namespace {

// platform/clock.h has a Clock of its own: the game's.
using WallClock = bench::Clock;
using bench::Ms;

}  // namespace

int main() {
    {
        bench::Game game("menu");
        engine::Engine& e = game.engine();

        // Processor time too: on a busy machine the wall clock says more about the neighbours.
        const auto maps = MenuContent::Load().maps;
        for (size_t count : {size_t{2}, maps.size()}) {
            auto t0 = WallClock::now();
            std::clock_t c0 = std::clock();
            engine::PictureAtlas atlas;
            atlas.Sync();
            for (size_t i = 0; i < count; ++i) atlas.Find(MapPictureName(maps[i]));
            std::printf("paint %zu map pictures: %.1f ms (processor %.1f ms)\n", count, Ms(WallClock::now() - t0),
                        1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC);
        }

        auto t1 = WallClock::now();
        e.LoadSceneImmediately(0);
        std::printf("assemble the menu scene: %.1f ms\n", Ms(WallClock::now() - t1));
        e.RunFrame();

        bench::Find<MainMenu>(e)->Play();
        std::vector<double> frames;
        while (e.activeSceneIndex() == 0 && frames.size() < 1000) {
            auto f0 = WallClock::now();
            e.RunFrame();
            frames.push_back(Ms(WallClock::now() - f0));
        }
        std::printf("battle load from the menu: %zu frames, longest %.1f ms, total %.1f ms\n", frames.size(),
                    *std::max_element(frames.begin(), frames.end()), [&] {
                        double s = 0;
                        for (double f : frames) s += f;
                        return s;
                    }());
    }
}
