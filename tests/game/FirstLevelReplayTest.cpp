// The first level played from replay files: the whole fight, from the build view to the won level.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "game/battle/GameController.h"
#include "game/player/PlayerController.h"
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
    r.h.PlayReplay();
    EXPECT_EQ(r.gc->gameState(), GameState::WIN);
    EXPECT_GE(Blocks(*r.gc), 5);
    EXPECT_FALSE(r.player->death);
    EXPECT_TRUE(r.gc->enemys().empty());
    EXPECT_GT(glm::distance(r.player->transform()->position(), r.spawn), 1);
}

// No input after START: the archer stands at its spawn point and shoots every zombie dead.
TEST(FirstLevelReplayTest, TheStandingArcherShootsEveryZombieDead) {
    ReplayRun r("first-level-standing.jsonl");
    r.h.PlayReplay();
    EXPECT_EQ(r.gc->gameState(), GameState::WIN);
    EXPECT_EQ(Blocks(*r.gc), 0);
    EXPECT_FALSE(r.player->death);
    EXPECT_TRUE(r.gc->enemys().empty());
    EXPECT_LT(glm::distance(r.player->transform()->position(), r.spawn), 0.05f);
    EXPECT_GE(BowSounds(), 12);  // three zombies of 100 health, 25 an arrow
}

}  // namespace
