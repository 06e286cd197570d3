// SPDX-License-Identifier: MIT
// The first level played from replay files: the whole fight, from the build view to the won level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "game/battle/GameController.h"
#include "engine/ads/AdsSystem.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "support/Harness.h"

namespace {

int Blocks(const GameController& gc) {
    int n = 0;
    for (Transform* t : gc.Current().buildArea->children()) n += t->gameObject()->CompareTag("Obstracle");
    return n;
}

int BowSounds() {
    int n = 0;
    for (const auto& p : engine::AudioSystem::Find()->played()) n += p.clip == "Bow";
    return n;
}

struct ReplayRun {
    test::Harness h;
    GameController* gc = nullptr;
    PlayerController* player = nullptr;
    Vector3 spawn{0.0f};

    explicit ReplayRun(const char* replay) : h({.replayFile = test::TreeReplay(replay)}) {
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        h.Step(2);
        spawn = player->transform()->position();
    }
};

// Blocks painted across the field, START, then the archer walks a square with the joystick while
// it shoots; the replay ends on the frame the last wave is cleared.
TEST(FirstLevelReplayTest, BlocksAndTheJoystickClearEveryWave) {
    ReplayRun r("first-level-blocks-and-joystick.jsonl");
    float farthest = 0;  // the square walked, wherever on it the fight ends
    r.h.StepUntil([&] {
        farthest = std::max(farthest, glm::distance(r.player->transform()->position(), r.spawn));
        return r.gc->gameState() == GameState::WIN;
    }, 60);
    r.h.PlayReplay();
    EXPECT_EQ(r.gc->gameState(), GameState::WIN);
    EXPECT_GE(Blocks(*r.gc), 5);
    EXPECT_FALSE(r.player->death());
    EXPECT_TRUE(r.gc->enemys().empty());
    EXPECT_GT(farthest, 1);
}

// No input after START: the archer stands at its spawn point and shoots every zombie dead.
TEST(FirstLevelReplayTest, TheStandingArcherShootsEveryZombieDead) {
    ReplayRun r("first-level-standing.jsonl");
    r.h.PlayReplay();
    EXPECT_EQ(r.gc->gameState(), GameState::WIN);
    EXPECT_EQ(Blocks(*r.gc), 0);
    EXPECT_FALSE(r.player->death());
    EXPECT_TRUE(r.gc->enemys().empty());
    EXPECT_LT(glm::distance(r.player->transform()->position(), r.spawn), 0.05f);
    EXPECT_GE(BowSounds(), 16);  // four zombies of 100 health, 25 an arrow
}

// The standing archer wins level 1; the won screen's video pays the battle's coins again, then
// NEXT loads level 2.
TEST(FirstLevelReplayTest, TheWonLevelIsStoredPaidAgainAndNextPlaysLevelTwo) {
    ReplayRun r("first-level-won-reward-next.jsonl");
    ASSERT_TRUE(r.h.StepUntil([&] { return r.gc->gameState() == GameState::WIN; }, 45));
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", -1), 1);
    std::ifstream in(r.h.dataDir() / "analytics.jsonl");
    const std::string events{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string complete = R"("status":"complete","progression":"level 1","score":)" +
                                 std::to_string(ProfileManager::instance()->CoinsCount());
    EXPECT_NE(events.find(complete), std::string::npos);
    // By the video's last second the pulled coins have all arrived.
    engine::AdsSystem* ads = engine::AdsSystem::Find();
    ASSERT_TRUE(r.h.StepUntil([&] { return ads->showing() && ads->secondsLeft() < 1; }, 8));
    const int coins = r.gc->CoinsAbserb();
    const int balance = ProfileManager::instance()->CoinsCount();
    EXPECT_GT(coins, 0);
    ASSERT_TRUE(r.h.StepUntil([&] { return !ads->showing(); }, 1.1f));
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), balance + coins);
    EXPECT_EQ(r.gc->CoinsAbserb(), 0);
    r.h.PlayReplay();
    auto* next = test::Harness::FindComponent<GameController>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, r.gc);
    EXPECT_EQ(next->currentLevel(), 1);
    EXPECT_EQ(next->gameState(), GameState::CREATING);
}

}  // namespace
