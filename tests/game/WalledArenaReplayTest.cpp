// SPDX-License-Identifier: MIT
// A row of blocks painted across the whole arena cuts every path to the archer. The zombies walk to
// the end of their cut path and break into the row, so the battle still ends without any input.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/GameController.h"
#include "game/battle/Obstracle.h"
#include "support/Harness.h"

namespace {

struct WalledArena {
    const char* replay;
    int level;  // as the HUD shows it
};

class WalledArenaReplayTest : public ::testing::TestWithParam<WalledArena> {};

TEST_P(WalledArenaReplayTest, ARowAcrossTheArenaThenNoInputEndsTheBattleWithin400Seconds) {
    test::Harness h{{.replayFile = test::TreeReplay(GetParam().replay)}};
    h.PlayReplay();
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->currentLevel() + 1, GetParam().level);
    ASSERT_EQ(gc->gameState(), GameState::COUNTING);
    int blocks = 0;
    for (Transform* t : gc->Current().buildArea->children())
        if (t->gameObject()->GetComponent<Obstracle>()) ++blocks;
    ASSERT_EQ(blocks, 12) << "one block in every cell of the row";

    bool ended = h.StepUntil([&] {
        return gc->gameState() == GameState::WIN || gc->gameState() == GameState::GAMEOVER;
    }, 400);
    EXPECT_TRUE(ended) << "zombies left " << gc->enemys().size();
    int broken = 0;
    for (Transform* t : gc->Current().buildArea->children())
        if (auto* b = t->gameObject()->GetComponent<Obstracle>(); b && b->broken()) ++broken;
    EXPECT_GE(broken, 1) << "the way through the row is a broken block";
}

INSTANTIATE_TEST_SUITE_P(Levels, WalledArenaReplayTest,
                         ::testing::Values(WalledArena{"level3-wall-across.jsonl", 3},
                                           WalledArena{"level10-wall-across.jsonl", 10}),
                         [](const auto& param) { return "Level" + std::to_string(param.param.level); });

}  // namespace
