// Zombies in the battle scene: walking to the archer, dying once with one drop.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/navigation.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

constexpr int kCourtyardLevel = 1;  // an open walled field; the archer stands at (0, 0, -15)

class EnemyTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PlayerController* player = nullptr;

    void SetUp() override {
        ProtectedPrefs::SetInt("activityplay", kCourtyardLevel);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(player, nullptr);
        h.Step(3);
    }
    // The fight with the walkable surface rebuilt, and no wave of its own.
    void Fight() {
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
    }
    // A zombie as the controller spawns it: handed the controller and listed as alive.
    Enemy* Spawn(const std::string& kind, Vector3 at) {
        GameObject* o = Instantiate(Template{kind}, at, Math::Identity());
        auto* e = o->GetComponent<Enemy>();
        e->Controller(gc);
        GameControllerProbe::AddEnemy(*gc, o->transform());
        return e;
    }
    // What deaths leave: pickups and one-shot death effects still in the scene.
    static int Drops() {
        int n = 0;
        for (auto& o : engine::Engine::Current().objects()) {
            if (o->destroyed()) continue;
            bool effect = o->name.starts_with("effect.") && o->name != "effect.blood";
            n += o->CompareTag("Coin") || o->CompareTag("Heal") || effect;
        }
        return n;
    }
    float DistanceToArcher(const Enemy* e) const {
        return Math::Distance(e->transform()->position(), player->transform()->position());
    }
};

TEST_F(EnemyTest, ZombieWalksFromItsSpawnToTheArcher) {
    Fight();
    Enemy* e = Spawn("zombie", {0, 0, 17});
    h.Step();
    EXPECT_EQ(e->enemyState, Enemy::EnemyState::Walk);
    EXPECT_FLOAT_EQ(e->agent->speed, e->walkspeed);
    float before = DistanceToArcher(e);
    EXPECT_TRUE(h.StepUntil([&] { return DistanceToArcher(e) < 1.5f; }, 14)) << DistanceToArcher(e);
    EXPECT_GT(before, 30);
    EXPECT_EQ(e->path->status, NavMeshPathStatus::PathComplete);
}

TEST_F(EnemyTest, DeathAtExactlyZeroLeavesOneDropAndOneKillEvenWhenHitAgain) {
    Fight();
    Enemy* e = Spawn("zombie", {0, 0, 10});
    h.Step();
    int alive = gc->currentEnemyCount();
    e->Hit(60, false);
    EXPECT_FALSE(e->died);
    EXPECT_EQ(e->enemyState, Enemy::EnemyState::Run);
    e->Hit(40, false);  // exactly the health left
    EXPECT_TRUE(e->died);
    e->Hit(25, false);  // after death, before the removal: it still bleeds and loses health
    e->Die();
    EXPECT_FLOAT_EQ(e->health, -25);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(gc->currentEnemyCount(), alive - 1);
    EXPECT_TRUE(gc->enemys().empty());
    h.Step();
    EXPECT_EQ(test::Harness::FindComponent<Enemy>(), nullptr);
    EXPECT_EQ(Drops(), 1);
}

}  // namespace
