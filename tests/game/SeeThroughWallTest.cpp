// SPDX-License-Identifier: MIT
// The arena's walls in the follow view: a wall in front of the archer, or of a zombie close to it,
// is drawn faint; every wall is solid when the view is clear and in the build phase's map view.
#include <gtest/gtest.h>

#include "game/battle/GameController.h"
#include "game/battle/SeeThroughWall.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/render.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

class SeeThroughWallTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    Transform* archer = nullptr;

    void SetUp() override {
        ProtectedPrefs::SetInt("activityplay", 0);  // the courtyard: walls on all four sides
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        archer = GameObject::FindWithTag("Player")->transform();
        h.Step();
    }
    static SeeThroughWall* WallOf(const std::string& side) {
        return GameObject::Find("Wall" + side)->GetComponent<SeeThroughWall>();
    }
    static float Alpha(const std::string& side) { return WallOf(side)->body->material().color.a; }
    // Paints a block in the build phase at the cell centred on `at`, with a tap on the map view.
    GameObject* Paint(Vector3 at) {
        const Vector3 s = gc->sceneData().mainCamera->WorldToScreenPoint(at);
        h.Click({s.x, s.y});
        for (Transform* t : gc->Current().buildArea->children())
            if (t->gameObject()->CompareTag("Obstracle") && Math::Distance(t->position(), at) < 0.01f) return t->gameObject();
        return nullptr;
    }
    // Puts the archer at `at` and lets the follow camera settle behind it.
    void StandAt(Vector3 at) {
        archer->SetPosition(at);
        h.StepSeconds(2);
        archer->SetPosition(at);
        h.Step();
    }
};

TEST_F(SeeThroughWallTest, TheNearWallFadesWhileTheArcherStandsBehindItAndNoOtherDoes) {
    gc->StartLevel();
    StandAt({0, 0, -19});  // against the south wall, the camera beyond it
    EXPECT_TRUE(WallOf("south")->seeThrough());
    EXPECT_FLOAT_EQ(Alpha("south"), SeeThroughWall::kSeeThroughAlpha);
    for (const char* side : {"north", "east", "west"}) {
        SCOPED_TRACE(side);
        EXPECT_FALSE(WallOf(side)->seeThrough());
        EXPECT_FLOAT_EQ(Alpha(side), 1.0f);
    }
    StandAt({0, 0, 0});  // the middle: nothing in the way
    EXPECT_FALSE(WallOf("south")->seeThrough());
    EXPECT_FLOAT_EQ(Alpha("south"), 1.0f);
}

TEST_F(SeeThroughWallTest, AZombieHiddenNearTheArcherFadesTheWallInFrontOfIt) {
    gc->StartLevel();
    StandAt({0, 0, -16});  // seen clearly over the wall
    ASSERT_FALSE(WallOf("south")->seeThrough());
    GameObject* zombie = Instantiate(Template{"zombie"}, {2, 0, -19.5f}, Math::Identity());
    GameControllerProbe::AddEnemy(*gc, zombie->transform());  // listed as alive, as a spawn does
    h.Step(2);
    zombie->transform()->SetPosition({2, 0, -19.5f});
    h.Step();
    EXPECT_TRUE(WallOf("south")->seeThrough());
}

TEST_F(SeeThroughWallTest, TheMapViewShowsEveryWallSolid) {
    archer->SetPosition({0, 0, -19});
    h.StepSeconds(2);
    ASSERT_EQ(gc->gameState(), GameState::CREATING);
    for (const char* side : {"north", "south", "east", "west"}) EXPECT_FALSE(WallOf(side)->seeThrough()) << side;
}

TEST(SeeThroughWallBlocks, TheLineMustCrossTheBox) {
    test::Harness h;
    h.LoadScene([] {
        GameObject* o = GameObject::Create("Wall");
        o->AddComponent<SeeThroughWall>()->size = {10, 2, 1};
    });
    h.Step();
    const SeeThroughWall* wall = GameObject::Find("Wall")->GetComponent<SeeThroughWall>();
    struct Case {
        Vector3 from, to;
        bool blocks;
    } cases[] = {
        {{0, 5, -5}, {0, 0, 3}, true},     // down through the wall's top
        {{0, 12, -8}, {0, 1, 3}, false},   // over it
        {{0, 1, -5}, {0, 1, -1}, false},   // stops short of it
        {{8, 1, -5}, {8, 1, 5}, false},    // beside it
        {{-4, 1, 0}, {4, 1, 0}, true},     // inside it, along it
    };
    for (const Case& c : cases) EXPECT_EQ(wall->Blocks(c.from, c.to), c.blocks);
}

}  // namespace

namespace {

// A painted block between the follow camera and the archer fades as the walls do.
TEST_F(SeeThroughWallTest, APaintedBlockInFrontOfTheArcherFadesAndOneBesideItDoesNot) {
    h.StepSeconds(3);  // the camera settles on the map
    GameObject* front = Paint({1, 0, -1});
    GameObject* aside = Paint({9, 0, 3});
    ASSERT_NE(front, nullptr);
    ASSERT_NE(aside, nullptr);
    gc->StartLevel();
    StandAt({1, 0, 0});  // the block just behind the archer hides its feet from the camera
    auto* fading = front->GetComponent<SeeThroughWall>();
    ASSERT_NE(fading, nullptr);
    EXPECT_TRUE(fading->seeThrough());
    EXPECT_FLOAT_EQ(fading->body->material().color.a, SeeThroughWall::kSeeThroughAlpha);
    EXPECT_FALSE(aside->GetComponent<SeeThroughWall>()->seeThrough());
}

}  // namespace
