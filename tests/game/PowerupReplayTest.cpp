// SPDX-License-Identifier: MIT
// The power-up bar in a recorded fight on a crowded level, at the default upgrade factors: it fills
// while the waves come, the archer heals once, and the bomb pressed with the pointer goes off at
// the archer's feet three seconds later among the zombies there.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/battle/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/powerups/Bomb.h"
#include "game/powerups/PowerupController.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

constexpr int kPressFrame = 1030;  // of the replay: the bomb button goes down, and up a frame later

struct Caught {
    Ref<GameObject> zombie;
    float health;
};

// Zombies within the bomb's radius, with their health, as the fuse burns.
std::vector<Caught> WithinReach(const Bomb& bomb) {
    std::vector<Caught> out;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Enemy"))
        if (Enemy* e = o->GetComponent<Enemy>(); e && Math::Distance(o->transform()->position(), bomb.transform()->position()) < bomb.radius - 1)
            out.push_back({o, e->health()});
    return out;
}

TEST(PowerupReplayTest, TheBarFillsInTheFightAndAPressedBombGoesOffAmongTheZombies) {
    test::Harness h({.replayFile = test::TreeReplay("crowd-heal-then-bomb.jsonl")});
    auto* bar = test::Harness::FindComponent<PowerupController>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(h.StepUntil([] { return Time::frameCount() >= kPressFrame - 1; }, 60));
    ASSERT_TRUE(bar->bomb()->gameObject()->activeSelf());  // this battle's draw shows the bomb
    EXPECT_TRUE(bar->bomb()->interactable());
    EXPECT_FALSE(bar->bombImg()->enabled());
    EXPECT_GE(bar->bombValue()->fillAmount, 1);

    h.PlayReplay();
    h.Step();
    EXPECT_EQ(bar->bombCooldown(), 0);
    EXPECT_FALSE(bar->bomb()->interactable());
    Bomb* bomb = test::Harness::FindComponent<Bomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_FLOAT_EQ(bomb->radius, 9);

    // However the waves are tuned, one zombie at least comes up beside the bomb as the fuse ends.
    h.StepSeconds(Bomb::kFuseSeconds - 0.3f);
    ASSERT_NE(test::Harness::FindComponent<Bomb>(), nullptr);
    GameObject* comer = Instantiate(Template{"zombieBig"}, bomb->transform()->position() + Vector3(2, -1, 0), Math::Identity());
    auto* gc = test::Harness::FindComponent<GameController>();
    comer->GetComponent<Enemy>()->Controller(gc);
    GameControllerProbe::AddEnemy(*gc, comer->transform());

    std::vector<Caught> caught;
    ASSERT_TRUE(h.StepUntil([&] {
        if (test::Harness::FindComponent<Bomb>() == nullptr) return true;
        caught = WithinReach(*bomb);
        return false;
    }, Bomb::kFuseSeconds + 0.5f));
    EXPECT_NE(test::Harness::Find(templates::kBombExplosion), nullptr);
    ASSERT_FALSE(caught.empty());
    for (const Caught& c : caught) {
        if (!c.zombie) continue;  // the blast killed it
        EXPECT_LE(c.zombie->GetComponent<Enemy>()->health(), c.health - 100);
    }
}

}  // namespace
