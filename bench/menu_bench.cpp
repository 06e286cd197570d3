// SPDX-License-Identifier: MIT
// The menu: painting the map areas' pictures (each once per run, when a window first shows it), the
// menu scene's assembly, its interface's first build as a window makes it (glyphs, icons and
// pictures drawn into atlases that grow as they fill) and the atlases' size then, and the play
// button's asynchronous load of the battle: how many frames the loading bar is on screen and how
// long the longest of them takes.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

#include "BenchGame.h"
#include "engine/core/Engine.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/content/MenuContent.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/MapPictures.h"

namespace {

// platform/clock.h has a Clock of its own: the game's.
using WallClock = bench::Clock;
using bench::Ms;

double KiB(const engine::UiAtlas& a) {
    return static_cast<double>(a.width()) * a.height() * a.channels() / 1024.0;
}

// What the renderer's interface pass does before its first upload, without GL, after the pictures
// shown were painted ahead as a window start does.
void FirstInterfaceBuild(engine::Engine& e) {
    auto t = WallClock::now();
    e.GetSystem<engine::UiSystem>()->PaintShownPictures();
    std::printf("menu interface, pictures painted ahead: %.1f ms\n", Ms(WallClock::now() - t));
    engine::UiAtlas atlas;
    engine::PictureAtlas pictures;
    engine::SpriteSet sprites(atlas, &pictures);
    engine::GlyphCache glyphs(atlas);
    engine::UiMeshBuilder builder(glyphs, sprites);
    engine::FrameView view;
    view.width = 540;
    view.height = 960;
    pictures.Sync();
    auto t0 = WallClock::now();
    builder.Build(view);
    auto t1 = WallClock::now();
    builder.Build(view);
    std::printf("menu interface, first build (glyphs, icons): %.1f ms, then %.2f ms a frame\n", Ms(t1 - t0), Ms(WallClock::now() - t1));
    std::printf("menu interface atlases: glyphs and icons %dx%d (%.0f KiB), pictures %dx%d (%.0f KiB)\n", atlas.width(),
                atlas.height(), KiB(atlas), pictures.image().width(), pictures.image().height(), KiB(pictures.image()));
}

}  // namespace

int main() {
    {
        bench::Game game("menu");
        engine::Engine& e = game.engine();

        // Processor time too: on a busy machine the wall clock says more about the neighbours.
        const auto maps = MenuContent::Load(BattleContent::Load().arenas).maps;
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
        FirstInterfaceBuild(e);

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
