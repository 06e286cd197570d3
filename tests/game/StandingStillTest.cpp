// SPDX-License-Identifier: MIT
// From the third level on a level is not won by standing still: START, then no input, and the
// zombies reach the archer faster than it shoots them.
#include <gtest/gtest.h>

#include "game/battle/GameController.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

// Runs levels to their end with nobody at the controls and expects a loss. One test reaches the
// fight through a recorded session, the other loads a level by its stored number under a fixed
// seed and clicks START itself. Both then step until Over sees WIN or GAMEOVER, so a level that
// never ends fails on the limit and a level that is won fails on the last check.
bool Over(const GameController& gc) {
    return gc.gameState() == GameState::WIN || gc.gameState() == GameState::GAMEOVER;
}

TEST(StandingStillTest, StandingStillOnTheThirdLevelLoses) {
    test::Harness h{{.replayFile = test::TreeReplay("level3-standing.jsonl")}};
    h.PlayReplay();
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->currentLevel(), 2);
    ASSERT_NE(gc->gameState(), GameState::CREATING) << "START was pressed";
    ASSERT_TRUE(h.StepUntil([&] { return Over(*gc); }, 600));
    EXPECT_EQ(gc->gameState(), GameState::GAMEOVER);
}

class EveryLevelStandingTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelStandingTest, StandingStillLoses) {
    test::Harness h{{.seed = 7, .registerGameContent = true}};
    // Levels are stored counting from 0, so parameter 3 stores 2. The number goes in before the
    // scene is loaded.
    ProtectedPrefs::SetInt("activityplay", GetParam() - 1);
    h.LoadScene("main");
    h.Step(30);
    GameObject* start = test::Harness::Find("StartButton");
    ASSERT_NE(start, nullptr);
    h.Click(start->GetComponent<RectTransform>()->screenRect().center());
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->currentLevel(), GetParam() - 1);
    ASSERT_TRUE(h.StepUntil([&] { return Over(*gc); }, 600));
    EXPECT_EQ(gc->gameState(), GameState::GAMEOVER);
}

// The end of Range is exclusive: the parameters run from 3 to 56.
INSTANTIATE_TEST_SUITE_P(FromTheThird, EveryLevelStandingTest, ::testing::Range(3, 57),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

}  // namespace
