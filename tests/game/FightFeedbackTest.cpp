// SPDX-License-Identifier: MIT
// What the fight shows beyond the Parts: the red edges when the archer is hurt and the low-health
// warning, the shake of a blast, and a loaded ice or fire arrow on the bow and its button.
#include <gtest/gtest.h>

#include "game/battle/GameController.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerController.h"
#include "game/powerups/PowerupController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

// Runs the battle scene in the test harness and checks what the screen shows when the archer's
// health or loaded arrow changes. A test calls Fight() first, because it loads the scene and fills
// gc and player, which stay null until then. Damage, heals and powerups are then applied directly
// to the game objects, and the HUD objects are looked up by name. Red and Warning count a missing
// or inactive object as nothing shown.
class FightFeedbackTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PlayerController* player = nullptr;

    // A fight with no wave coming.
    void Fight(int level = 5) {
        // Stored before the scene loads, so the level is already there for the scene to find.
        ProtectedPrefs::SetInt("activityplay", level);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        // On failure ASSERT_NE returns from the function it stands in, so this helper has to
        // return void.
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(player, nullptr);
        h.Step(3);
        gc->StartLevel();
        // Set after StartLevel, so that starting the level cannot overwrite it.
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
        h.Step();
    }
    static GameObject* Hud(std::string_view name) { return test::Harness::Find(name); }
    float Red() const {
        GameObject* v = Hud("HurtVignette");
        return v && v->activeInHierarchy() ? v->GetComponent<Image>()->color.a : 0.0f;
    }
    bool Warning() const {
        GameObject* w = Hud("LowHealth");
        return w && w->activeInHierarchy();
    }
};

// ---- Hurt and low health

TEST_F(FightFeedbackTest, AHitFlashesTheEdgesRedForAMomentOnly) {
    Fight();
    // Red() is also 0 when the object is missing, so its existence is checked before a zero can
    // mean a calm fight.
    ASSERT_NE(Hud("HurtVignette"), nullptr);
    EXPECT_EQ(Red(), 0.0f) << "a calm fight shows no red";
    player->Damage(10);
    h.Step();
    const float first = Red();
    EXPECT_GT(first, 0.3f);
    h.StepSeconds(0.2f);
    EXPECT_GT(Red(), 0.0f);
    EXPECT_LT(Red(), first) << "the flash fades";
    h.StepSeconds(1);
    EXPECT_EQ(Red(), 0.0f);
    EXPECT_FALSE(Warning()) << "90 health is not low";
    player->Healing(5);
    h.Step();
    EXPECT_EQ(Red(), 0.0f) << "a heal is not a hit";
}

TEST_F(FightFeedbackTest, BelowThirtyTheRedStaysBeatingWithAWarningUntilAHealOrTheEnd) {
    Fight();
    // The 1.5 seconds let the flash of the hit itself die out, so red seen afterwards can only
    // come from low health.
    player->Damage(70);  // 30 left: not below
    h.StepSeconds(1.5f);
    EXPECT_FALSE(Warning());
    EXPECT_EQ(Red(), 0.0f);
    // 25 left, the first value here below 30.
    player->Damage(5);
    h.StepSeconds(1.5f);
    EXPECT_TRUE(Warning());
    EXPECT_EQ(Hud("LowHealth")->GetComponent<Text>()->text, "LOW HEALTH");
    // Started at the opposite ends of the alpha range, so the first sample replaces both. The gap
    // after 30 frames is how far the red swings.
    float least = 1, most = 0;
    for (int i = 0; i < 30; ++i) {
        h.Step();
        least = std::min(least, Red());
        most = std::max(most, Red());
    }
    EXPECT_GT(least, 0.0f) << "the red stays while health is low";
    EXPECT_GT(most - least, 0.1f) << "and beats";
    player->Healing(15);  // 40
    h.StepSeconds(1);
    EXPECT_FALSE(Warning());
    EXPECT_EQ(Red(), 0.0f);
    player->Damage(20);  // 20 again, then the battle is lost
    h.Step();
    EXPECT_TRUE(Warning());
    gc->GameOver();
    h.Step();
    EXPECT_FALSE(Warning()) << "the lost screen speaks for itself";
    EXPECT_EQ(Red(), 0.0f);
}

// ---- A loaded special arrow

TEST_F(FightFeedbackTest, ALoadedIceOrFireArrowShowsOnTheBowAndItsButtonUntilItFlies) {
    Fight(0);  // open floor ahead of the archer
    auto* bar = test::Harness::FindComponent<PowerupController>();
    ASSERT_NE(bar, nullptr);
    GameObject* iceBow = Hud("LoadedIce");
    GameObject* fireBow = Hud("LoadedFire");
    ASSERT_NE(iceBow, nullptr);
    ASSERT_NE(fireBow, nullptr);
    ASSERT_NE(iceBow->transform()->parent()->gameObject()->name, "Archer") << "on the bow, not just on the archer";
    GameObject* iceButton = bar->icebow()->transform()->Find("Loaded")->gameObject();
    GameObject* fireButton = bar->firebow()->transform()->Find("Loaded")->gameObject();
    // The bow marks must be visible in the scene, while the button marks are judged by their own
    // switch alone, whether or not the bar above them is active.
    auto shows = [&](bool ice, bool fire) {
        EXPECT_EQ(iceBow->activeInHierarchy(), ice);
        EXPECT_EQ(iceButton->activeSelf(), ice);
        EXPECT_EQ(fireBow->activeInHierarchy(), fire);
        EXPECT_EQ(fireButton->activeSelf(), fire);
    };
    shows(false, false);
    // No frame is stepped before the check, so the mark has to change within the call itself.
    bar->UsePowerup(PowerupController::ICEBOW);
    shows(true, false);
    bar->UsePowerup(PowerupController::FIREBOW);
    shows(false, true);  // the second load overwrites the first
    h.StepSeconds(2);
    shows(false, true);  // no zombie near: nothing is shot, the arrow stays loaded
    // Placed by hand 5 units ahead along z, since no wave brings one. It therefore also needs its
    // controller and its entry in the enemy list set here.
    GameObject* zombie = Instantiate(Template{"zombie"}, player->transform()->position() + Vector3(0, 0, 5), Math::Identity());
    zombie->GetComponent<Enemy>()->Controller(gc);
    GameControllerProbe::AddEnemy(*gc, zombie->transform());
    ASSERT_TRUE(h.StepUntil([&] { return !fireBow->activeInHierarchy(); }, 5));
    EXPECT_EQ(player->bowType(), BowType::Normal) << "it went with the shot";
    shows(false, false);
}

}  // namespace
