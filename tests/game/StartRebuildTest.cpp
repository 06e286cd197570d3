// SPDX-License-Identifier: MIT
// The START rebuild from the arena rasterised ahead, from the blocks rasterised as they are painted,
// and built on the side while they stand still: the same walkable surface, byte for byte, as a
// build from scratch, whatever blocks are painted, and from scratch again once the arena changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/BuildAhead.h"
#include "engine/navigation/NavMeshBuild.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/GameController.h"
#include "game/content/BattleContent.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "support/Harness.h"

namespace {

using engine::BuildNavMesh;
using engine::NavMeshSettings;
using engine::RasterAheadPtr;
using engine::SurfaceGeometry;

constexpr int kCourtyard = 1;  // the largest arena

// The field's cells, as the build view lays them out: 12 across, 16 deep.
Vector3 Cell(int column, int row) { return {2.0f * static_cast<float>(column) - 11, 0, 2.0f * static_cast<float>(row) - 13}; }

std::vector<Vector3> RandomCells(unsigned seed, size_t count) {
    std::mt19937 rng(seed);
    std::vector<Vector3> cells;
    while (cells.size() < count) {
        Vector3 c = Cell(static_cast<int>(rng() % 12), static_cast<int>(rng() % 16));
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
    }
    return cells;
}

std::vector<Vector3> Row(int row) {
    std::vector<Vector3> cells;
    for (int column = 0; column < 12; ++column) cells.push_back(Cell(column, row));
    return cells;
}

struct Layout {
    const char* name;
    std::vector<Vector3> cells;
};

using Bytes = std::vector<unsigned char>;

Bytes TileBytes(const engine::BuiltNavMesh& built) {
    if (!built.mesh) return {};
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(built.mesh.get())->getTile(0);
    return {tile->data, tile->data + tile->dataSize};
}

class StartRebuildTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;

    void Load(int level) {
        ProtectedPrefs::SetInt("activityplay", level);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        ASSERT_NE(gc, nullptr);
        h.Step();
    }
    NavMeshSurface& Surface() { return *gc->Current().buildArea->gameObject()->GetComponent<NavMeshSurface>(); }
    NavMeshSettings Settings() {
        NavMeshSurface& s = Surface();
        return {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight};
    }
    // What the surface builds from now, colliders in their order of creation.
    SurfaceGeometry Geometry() {
        SurfaceGeometry g = SurfaceGeometry::ForSurface(Surface());
        for (Collider* c : engine::Engine::Find<engine::PhysicsWorld>()->Colliders()) g.Take(*c, Surface().layerMask);
        return g;
    }
    std::vector<GameObject*> Paint(const std::vector<Vector3>& cells) {
        const auto& level = gc->Current();
        std::vector<GameObject*> blocks;
        for (Vector3 cell : cells) {
            GameObject* b = Instantiate(level.obstracles[0].blockTemplate, cell + level.gridOffset, Math::Identity());
            b->transform()->SetParent(level.buildArea, true);
            blocks.push_back(b);
        }
        h.Step();  // the blocks join the world
        return blocks;
    }
    void Clear(const std::vector<GameObject*>& blocks) {
        for (GameObject* b : blocks) Destroy(b);
        h.Step();
    }
    // The full build and the one from `ahead`, compared byte for byte; `reused` says which way it went.
    void ExpectSameSurface(const engine::RasterAhead& ahead, bool reused) {
        SurfaceGeometry g = Geometry();
        EXPECT_EQ(engine::StartsWith(g, Settings(), ahead), reused);
        engine::BuiltNavMesh full = BuildNavMesh(g, Settings());
        engine::BuiltNavMesh fromAhead = BuildNavMesh(g, Settings(), &ahead);
        ASSERT_NE(full.mesh, nullptr) << full.error;
        EXPECT_GT(full.polygons, 0);
        EXPECT_EQ(fromAhead.polygons, full.polygons);
        EXPECT_TRUE(TileBytes(fromAhead) == TileBytes(full));
    }
    Bytes Scratch() { return TileBytes(BuildNavMesh(Geometry(), Settings())); }
    int TrianglesAhead() { return engine::Engine::Find<engine::NavigationSystem>()->TrianglesAhead(Surface()); }
};

TEST_F(StartRebuildTest, ArenaRasterisedAheadGivesTheSameSurfaceForEveryLayout) {
    Load(kCourtyard);
    RasterAheadPtr ahead = engine::RasterizeAhead(Geometry(), Settings());
    ASSERT_NE(ahead, nullptr);
    const std::vector<Layout> layouts = {
        {"empty field", {}},
        {"the front row", Row(0)},
        {"the back row", Row(15)},
        {"60 cells, seed 11", RandomCells(11, 60)},
        {"60 cells, seed 5", RandomCells(5, 60)},
        {"30 cells, seed 23", RandomCells(23, 30)},
        {"one cell", {Cell(5, 7)}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        auto blocks = Paint(layout.cells);
        ExpectSameSurface(*ahead, true);
        Clear(blocks);
    }
}

// Blocks added a few at a time grow the rasterised field in place; one moved or taken away starts a
// copy of the arena's own again, which the growing leaves as it was.
TEST_F(StartRebuildTest, BlocksRasterisedAsTheyComeGiveTheSameSurface) {
    Load(kCourtyard);
    RasterAheadPtr arena = engine::RasterizeAhead(Geometry(), Settings());
    ASSERT_NE(arena, nullptr);
    RasterAheadPtr grown = engine::CopyAhead(*arena);
    ASSERT_NE(grown, nullptr);
    std::vector<Vector3> cells = RandomCells(5, 60);
    std::vector<GameObject*> blocks;
    for (size_t from = 0; from < cells.size(); from += 20) {
        auto some = Paint({cells.begin() + static_cast<ptrdiff_t>(from), cells.begin() + static_cast<ptrdiff_t>(from + 20)});
        blocks.insert(blocks.end(), some.begin(), some.end());
        ASSERT_TRUE(engine::GrowAhead(*grown, Geometry(), Settings()));
        EXPECT_EQ(engine::TrianglesIn(*grown), Geometry().triangleCount());
    }
    ExpectSameSurface(*grown, true);
    blocks.back()->transform()->SetPosition(blocks.back()->transform()->position() + Vector3(2, 0, 0));
    h.Step();
    EXPECT_FALSE(engine::GrowAhead(*grown, Geometry(), Settings())) << "the last block moved";
    grown = engine::CopyAhead(*arena);
    ASSERT_TRUE(grown && engine::GrowAhead(*grown, Geometry(), Settings()));
    Clear({blocks[7]});
    EXPECT_FALSE(engine::GrowAhead(*grown, Geometry(), Settings()));
    RasterAheadPtr again = engine::CopyAhead(*arena);
    ASSERT_TRUE(again && engine::GrowAhead(*again, Geometry(), Settings()));
    ExpectSameSurface(*again, true);
    {
        SCOPED_TRACE("the arena's own, after its copies grew");
        ExpectSameSurface(*arena, true);
    }
}

TEST_F(StartRebuildTest, ASurfaceBuiltOnTheSideIsTheOneTheBuildWouldGive) {
    Load(kCourtyard);
    std::shared_ptr<const engine::RasterAhead> arena = engine::RasterizeAhead(Geometry(), Settings());
    ASSERT_NE(arena, nullptr);
    auto blocks = Paint(RandomCells(11, 60));
    SurfaceGeometry sixty = Geometry();
    Bytes sixtyBytes = Scratch();
    Clear({blocks[0]});
    SurfaceGeometry fiftyNine = Geometry();
    Bytes fiftyNineBytes = Scratch();
    ASSERT_FALSE(sixtyBytes.empty());
    ASSERT_NE(sixtyBytes, fiftyNineBytes);

    engine::BuildAhead side;
    EXPECT_FALSE(side.Take(sixty, Settings())) << "never started";
    side.Start(sixty, Settings(), arena);
    side.Start(fiftyNine, Settings(), arena);
    auto built = side.Take(fiftyNine, Settings());
    ASSERT_TRUE(built);
    EXPECT_EQ(TileBytes(*built), fiftyNineBytes);
    EXPECT_FALSE(side.Take(fiftyNine, Settings())) << "taken once";
    NavMeshSettings wider = Settings();
    wider.agentRadius *= 2;
    side.Start(sixty, Settings(), nullptr);
    EXPECT_FALSE(side.Take(sixty, wider)) << "other settings";
    EXPECT_FALSE(side.Take(fiftyNine, Settings())) << "other blocks";
    built = side.Take(sixty, Settings());
    ASSERT_TRUE(built);
    EXPECT_EQ(TileBytes(*built), sixtyBytes);
    side.Start(sixty, Settings(), arena);
    side.Clear();
    EXPECT_FALSE(side.Take(sixty, Settings())) << "cleared";
    side.Start(sixty, Settings(), arena);  // still under way when it goes
}

// The way a player builds: blocks painted a frame apart, one taken away, a pause, START; or a
// block painted after the pause and START at once. Each START gives the surface a build from
// scratch gives.
TEST_F(StartRebuildTest, StartAfterPaintingGivesTheSurfaceOfTheBlocksStandingThen) {
    struct Case {
        const char* name;
        bool lateBlock;
    };
    for (const Case& c : {Case{"after a pause", false}, Case{"a block painted after the pause", true}}) {
        SCOPED_TRACE(c.name);
        Load(kCourtyard);
        const int arena = Geometry().triangleCount();
        std::vector<Vector3> cells = RandomCells(23, 31);
        for (size_t i = 0; i < 30; ++i) {
            gc->PaintCell(cells[i]);
            h.Step();
        }
        ASSERT_GT(Geometry().triangleCount(), arena + 29 * 6) << "thirty blocks painted";
        EXPECT_EQ(TrianglesAhead(), Geometry().triangleCount()) << "rasterised as painted";
        gc->ChangeState();  // to taking away
        gc->PaintCell(cells[3]);
        h.Step(2);
        gc->ChangeState();
        EXPECT_EQ(TrianglesAhead(), Geometry().triangleCount()) << "after one was taken away";
        h.StepSeconds(0.5f);
        if (c.lateBlock) {
            gc->PaintCell(cells[30]);
            h.Step();
        }
        int polygons = BuildNavMesh(Geometry(), Settings()).polygons;
        ASSERT_GT(polygons, 0);
        gc->StartLevel();
        EXPECT_EQ(Surface().polygonCount(), polygons);
        Vector3 on;
        EXPECT_TRUE(NavMesh::SamplePosition(cells[3], on, 0.5f)) << "the cell taken away is walkable";
        EXPECT_EQ(NavMesh::SamplePosition(cells[30], on, 0.5f), !c.lateBlock) << "the late block's cell";
    }
}

// A scene reload for another level: an arena rasterised for the courtyard no longer fits, and the
// build falls back to the whole geometry; the new arena's own one fits again.
TEST_F(StartRebuildTest, AnotherArenaBuildsFromScratch) {
    Load(kCourtyard);
    RasterAheadPtr courtyard = engine::RasterizeAhead(Geometry(), Settings());
    ASSERT_NE(courtyard, nullptr);
    const BattleContent& content = *gc->sceneData().content;
    const std::string& first = content.levels[kCourtyard].arena;
    auto other = std::find_if(content.levels.begin(), content.levels.end(), [&](const LevelDef& l) { return l.arena != first; });
    ASSERT_NE(other, content.levels.end());
    Load(static_cast<int>(other - content.levels.begin()));
    auto blocks = Paint(RandomCells(11, 20));
    {
        SCOPED_TRACE("the courtyard's arena");
        ExpectSameSurface(*courtyard, false);
    }
    Clear(blocks);
    RasterAheadPtr own = engine::RasterizeAhead(Geometry(), Settings());
    ASSERT_NE(own, nullptr);
    Paint(RandomCells(11, 20));
    SCOPED_TRACE("its own arena");
    ExpectSameSurface(*own, true);
}

}  // namespace
