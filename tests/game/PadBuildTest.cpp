// SPDX-License-Identifier: MIT
// Building with a game controller: the cursor cell, painting, BUILD/REMOVE and the block slots.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/GameController.h"
#include "game/battle/PadCursor.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

class PadBuildTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PadCursor* cursor = nullptr;

    void SetUp() override {
        ProtectedPrefs::SetInt("activityplay", 5);  // past the tutorial
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        ASSERT_NE(gc, nullptr);
        h.Step();
        cursor = gc->Current().buildArea->gameObject()->GetComponent<PadCursor>();
        ASSERT_NE(cursor, nullptr);
        h.StepSeconds(3);  // the camera settles on the map
    }
    int Blocks() const {
        int n = 0;
        for (Transform* t : gc->Current().buildArea->children())
            if (t->gameObject()->CompareTag("Obstracle") && !t->gameObject()->destroyed()) ++n;
        return n;
    }
    float ScreenX(Vector3 world) const { return gc->sceneData().mainCamera->WorldToScreenPoint(world).x; }
    // One lean of the stick and back: a single step.
    void Nudge(Vector2 stick) {
        h.Stick(stick);
        h.Stick({0, 0});
    }
};

TEST_F(PadBuildTest, CursorShowsOnlyAfterPadInputAndOnlyWhileBuilding) {
    EXPECT_FALSE(cursor->shown());
    Nudge({1, 0});
    EXPECT_TRUE(cursor->shown());
    h.Click({10, 10});  // the pointer takes building back
    EXPECT_FALSE(cursor->shown());
    Nudge({1, 0});
    EXPECT_TRUE(cursor->shown());
    h.PadPress(PadButton::Start);  // START
    EXPECT_NE(gc->gameState(), GameState::CREATING);
    h.Step();
    EXPECT_FALSE(cursor->shown());
}

TEST_F(PadBuildTest, StickStepsACellThatMovesRightOnScreen) {
    Vector3 before = cursor->cell();
    Nudge({1, 0});
    Vector3 after = cursor->cell();
    EXPECT_FLOAT_EQ(glm::length(after - before), 2.0f);
    EXPECT_GT(ScreenX(after), ScreenX(before) + 1.0f);
    h.Stick({1, 0});
    h.StepSeconds(1);  // held, it repeats, and stays on the build area
    h.Stick({0, 0});
    EXPECT_GT(glm::length(cursor->cell() - after), 2.0f);
    Vector3 c = cursor->cell(), area = gc->Current().buildArea->position();
    EXPECT_LT(std::abs(c.x - area.x), 12.0f);
    EXPECT_LT(std::abs(c.z - area.z), 20.0f);
}

TEST_F(PadBuildTest, SouthPaintsTheCellNorthRemovesAndHeldSouthPaintsALine) {
    Nudge({1, 0});  // off the first cell, which a first touch leaves empty too
    h.PadPress(PadButton::South);
    ASSERT_EQ(Blocks(), 1);
    Vector3 block = gc->Current().buildArea->children().back()->position();
    EXPECT_FLOAT_EQ(block.x, cursor->cell().x);
    EXPECT_FLOAT_EQ(block.z, cursor->cell().z);

    h.PadPress(PadButton::North);  // the BUILD/REMOVE button
    EXPECT_EQ(gc->buildPhase().buildMode(), Mode::REMOVING);
    h.PadPress(PadButton::South);
    h.Step();
    EXPECT_EQ(Blocks(), 0);
    h.PadPress(PadButton::North);
    EXPECT_EQ(gc->buildPhase().buildMode(), Mode::BUILDING);

    Nudge({0, 1});
    h.PadHold(PadButton::South);
    Nudge({1, 0});
    Nudge({1, 0});
    h.PadLetGo(PadButton::South);
    Nudge({1, 0});
    EXPECT_EQ(Blocks(), 3);
    EXPECT_EQ(gc->gameState(), GameState::CREATING);  // South no longer starts the level
}

TEST_F(PadBuildTest, WestCyclesTheThreeSlots) {
    const std::vector<int>& slots = gc->buildPhase().slotKinds();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(gc->buildPhase().currentObstracle(), slots[0]);
    for (int i : {1, 2, 0}) {
        h.PadPress(PadButton::West);
        EXPECT_EQ(gc->buildPhase().currentObstracle(), slots[static_cast<size_t>(i)]);
    }
}

}  // namespace
