// SPDX-License-Identifier: MIT
// The battle's power-up bar: the draw of three power-ups, once-a-second charging scaled by the
// upgrade factors, readiness, and firing through the archer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "game/battle/GameController.h"
#include "game/player/PlayerController.h"
#include "game/powerups/PowerupController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

constexpr int kLevel = 5;
using P = PowerupController;

// Runs the power-up bar inside the real battle scene. Load builds the scene with empty power-ups,
// Fight opens the state in which they charge, and NextPass advances exactly one recharge. Effects
// are read from the archer, while charge, fill, overlay and button are read from the bar, because
// these four do not change at the same moment. Load has to run before any other helper.
class PowerupTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PowerupController* bar = nullptr;
    PlayerController* player = nullptr;

    void Load() {
        ProtectedPrefs::SetInt("activityplay", kLevel);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        bar = test::Harness::FindComponent<PowerupController>();
        player = test::Harness::FindComponent<PlayerController>();
        ASSERT_NE(bar, nullptr);
        h.Step(2);
    }
    // The fight without zombies: the state leaves the build phase and no wave comes.
    void Fight() {
        // The countdown is much longer than in a short test because charging everything takes 25
        // seconds of fight or more.
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 100000);
    }
    // Fixed 1/30 s frames: any 30 of them hold exactly one recharge pass.
    void NextPass() { h.Step(30); }
    float Charge(int id) const { return bar->Charge(id); }
    Button* ButtonOf(int id) const { return bar->ButtonOf(id); }
    Image* Fill(int id) const { return bar->Fill(id); }
    Image* Overlay(int id) const { return bar->Overlay(id); }
    // Reads the button's own active flag, which is how the draw hides a power-up. Hidden ones
    // still exist and can be queried by id.
    std::set<int> Shown() const {
        std::set<int> shown;
        for (int id = 0; id < P::kCount; ++id)
            if (ButtonOf(id)->gameObject()->activeSelf()) shown.insert(id);
        return shown;
    }
    // Button and overlay are switched separately, so both must agree before a power-up counts as
    // ready.
    bool Ready(int id) const { return ButtonOf(id)->interactable() && !Overlay(id)->enabled(); }
    // Charges every power-up to ready.
    void ChargeAll() {
        Fight();
        // 25 passes are what the slowest power-up needs at factor 1. Faster ones are capped and
        // wait, so all six end up ready together.
        for (int pass = 0; pass < 25; ++pass) NextPass();
        for (int id = 0; id < P::kCount; ++id) ASSERT_TRUE(Ready(id)) << id;
    }
    Vector2 ScreenCentre(int id) const { return ButtonOf(id)->gameObject()->GetComponent<RectTransform>()->screenRect().center(); }
};

// The permitted draws. Sets are used because the order of the three within a row does not matter.
const std::vector<std::set<int>> kRows = {
    {P::ICEBOW, P::FIREBOW, P::HEALING}, {P::BOMB, P::FIREBOW, P::HEALING}, {P::BOMB, P::ICEBOW, P::HEALING},
    {P::BOMB, P::ICEBOW, P::FIREBOW},    {P::FIREBOW, P::HEALING, P::FREEZ}, {P::BOMB, P::ICEBOW, P::EXPLORE},
    {P::BOMB, P::HEALING, P::FREEZ},     {P::BOMB, P::FIREBOW, P::FREEZ},   {P::ICEBOW, P::HEALING, P::EXPLORE},
};

TEST_F(PowerupTest, LoadsEmptyWithTheProfilesFactorsAndThreePowerupsOfOneRow) {
    // Stored before Load because the bar takes its factors from the profile while loading. Healing
    // has no entry set here and is expected at the neutral factor 1.
    ProtectedPrefs::SetFloat("bfactor", 1.6f);
    ProtectedPrefs::SetFloat("efactor", 1.2f);
    Load();
    EXPECT_EQ(bar->gameController(), gc);
    EXPECT_EQ(bar->playerController(), player);
    EXPECT_FLOAT_EQ(bar->bombFactor(), 1.6f);
    EXPECT_FLOAT_EQ(bar->exploreFactor(), 1.2f);
    EXPECT_FLOAT_EQ(bar->healFactor(), 1);
    for (int id = 0; id < P::kCount; ++id) {
        EXPECT_EQ(Charge(id), 0) << id;
        EXPECT_FALSE(ButtonOf(id)->interactable()) << id;
        EXPECT_TRUE(Overlay(id)->enabled()) << id;
    }
    EXPECT_NE(std::find(kRows.begin(), kRows.end(), Shown()), kRows.end());

    std::set<std::set<int>> seen;
    // If the nine rows are equally likely, 300 draws make missing one practically impossible, so
    // every row has to turn up.
    for (int i = 0; i < 300; ++i) {
        bar->LoadLevel();
        std::set<int> shown = Shown();
        ASSERT_NE(std::find(kRows.begin(), kRows.end(), shown), kRows.end());
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), kRows.size());
}

TEST_F(PowerupTest, EachPowerupIsReadyAfterItsPassesHiddenOnesToo) {
    Load();
    Fight();
    // A power-up is ready on the pass that carries it above 1. Healing gains 0.06 a pass: 16
    // passes give 0.96 and the 17th 1.02, which is then capped to 1.
    const std::array<int, P::kCount> passesToReady = {17, 20, 15, 20, 15, 25};
    // Zero means not ready yet, which is unambiguous because passes are counted from 1.
    std::array<int, P::kCount> readyAt{};
    for (int pass = 1; pass <= 25; ++pass) {
        NextPass();
        for (int id = 0; id < P::kCount; ++id) {
            if (readyAt[static_cast<size_t>(id)] == 0 && ButtonOf(id)->interactable()) readyAt[static_cast<size_t>(id)] = pass;
            EXPECT_EQ(Overlay(id)->enabled(), !ButtonOf(id)->interactable()) << id << " pass " << pass;
            // The fill has to match the charge while below full. At full charge it is not
            // compared, as the fill may differ from the capped charge.
            if (Charge(id) < 1) {
                EXPECT_EQ(Fill(id)->fillAmount, Charge(id)) << id << " pass " << pass;
            }
        }
    }
    EXPECT_EQ(readyAt, passesToReady);
    for (int id = 0; id < P::kCount; ++id) EXPECT_EQ(Charge(id), 1) << id;
    NextPass();  // a ready one is capped again and stays ready
    for (int id = 0; id < P::kCount; ++id) EXPECT_TRUE(Ready(id)) << id;
}

TEST_F(PowerupTest, AChargeOfExactlyOneIsNotReadyTheNextPassIs) {
    Load();
    float before = 1.0f - 0.06f;
    // Guards the premise: the rounded float sum must hit 1 exactly, or the test would miss the
    // boundary. Ordinary charging from 0 steps over it, from 0.96 to 1.02.
    ASSERT_EQ(before + 0.06f, 1.0f);
    bar->SetCharge(P::HEALING, before);
    Fight();
    NextPass();
    // Full but not ready: the comparison is strictly greater than 1, so one more pass is needed to
    // unlock the button.
    EXPECT_EQ(bar->healCooldown(), 1.0f);
    EXPECT_FALSE(bar->healing()->interactable());
    EXPECT_TRUE(bar->healingImg()->enabled());
    NextPass();
    EXPECT_TRUE(Ready(P::HEALING));
    EXPECT_EQ(bar->healCooldown(), 1.0f);
}

TEST_F(PowerupTest, DoubleHealFactorIsReadyAfterNinePassesAndHealsThirty) {
    Load();
    // The factor scales both charging and effect. At 2 each pass adds 0.12, so eight give 0.96 and
    // the ninth 1.08; the use then heals 30, from 50 to 80.
    bar->SetFactor(P::HEALING, 2);
    Fight();
    for (int pass = 0; pass < 8; ++pass) NextPass();
    EXPECT_NEAR(bar->healCooldown(), 0.96f, 1e-5f);
    EXPECT_FALSE(bar->healing()->interactable());
    NextPass();
    EXPECT_TRUE(Ready(P::HEALING));
    player->SetHealth(50);
    bar->UsePowerup(P::HEALING);
    EXPECT_FLOAT_EQ(player->health(), 80);
}

TEST_F(PowerupTest, ArrowPowerupsLoadTheArchersNextArrowWithTheirFactors) {
    Load();
    bar->SetFactor(P::ICEBOW, 2);
    bar->SetFactor(P::FIREBOW, 1.5f);
    // Called with no charge and still in the build phase, yet it takes effect: UsePowerup does not
    // look at the charge, and it is the button that holds back a player's click.
    bar->UsePowerup(P::ICEBOW);
    EXPECT_EQ(player->bowType(), BowType::Ice);
    EXPECT_FLOAT_EQ(player->damageFactor(), 1);  // 0.35 x 2, raised to the archer's floor of 1
    EXPECT_FLOAT_EQ(player->rangeBow(), 6);
    bar->UsePowerup(P::FIREBOW);
    EXPECT_EQ(player->bowType(), BowType::Fire);
    // Factor 1.5 gives damage 3 and range 4.5, both within the archer's limits. The fire arrow
    // replaces the ice arrow loaded just before.
    EXPECT_FLOAT_EQ(player->damageFactor(), 3);
    EXPECT_FLOAT_EQ(player->rangeBow(), 4.5f);
}

TEST_F(PowerupTest, NothingChargesInTheBuildPhaseOrAfterAGameOver) {
    Load();
    // 40 seconds would be enough to fill the slowest power-up, so a charge of 0 shows that the
    // build phase stops the passes altogether.
    h.StepSeconds(40);
    for (int id = 0; id < P::kCount; ++id) {
        EXPECT_EQ(Charge(id), 0) << id;
        EXPECT_EQ(Fill(id)->fillAmount, 0) << id;
    }
    Fight();
    NextPass();
    float charged = bar->bombCooldown();
    EXPECT_GT(charged, 0);
    gc->GameOver();
    h.StepSeconds(10);
    // Exact equality: a game over freezes a partial charge, neither adding to it nor clearing it.
    EXPECT_EQ(bar->bombCooldown(), charged);
}

TEST_F(PowerupTest, UseInGameOverAndUnknownIdsChangeNothing) {
    Load();
    ChargeAll();
    player->SetHealth(50);
    // 6 is the first number past the last id. These calls come while the fight is on and
    // everything is ready, so the id alone is what makes them do nothing.
    for (int id : {6, -1, 100}) bar->UsePowerup(id);
    gc->GameOver();
    for (int id = 0; id < P::kCount; ++id) bar->UsePowerup(id);
    for (int id = 0; id < P::kCount; ++id) {
        EXPECT_EQ(Charge(id), 1) << id;
        EXPECT_TRUE(Ready(id)) << id;
    }
    EXPECT_FLOAT_EQ(player->health(), 50);
    EXPECT_EQ(player->bowType(), BowType::Normal);
}

// An archer without its controller takes no effect, but the bar still empties what was pressed.
TEST_F(PowerupTest, WithoutAnArcherAUseOnlyEmptiesThePowerup) {
    Load();
    ChargeAll();
    // Cuts the bar's link to the archer while the archer itself stays in the scene, so the last
    // check can still confirm that no arrow was loaded.
    bar->SetArcher(nullptr);
    for (int id = 0; id < P::kCount; ++id) bar->UsePowerup(id);
    h.Step();
    for (int id = 0; id < P::kCount; ++id) {
        EXPECT_EQ(Charge(id), 0) << id;
        EXPECT_FALSE(ButtonOf(id)->interactable()) << id;
        EXPECT_TRUE(Overlay(id)->enabled()) << id;
    }
    // No bomb was planted either, although its power-up was spent.
    EXPECT_EQ(test::Harness::Find("bomb"), nullptr);
    EXPECT_EQ(player->bowType(), BowType::Normal);
}

TEST_F(PowerupTest, AfterAUseTheOverlayShowsAtOnceAndTheFillEmptiesOnTheNextPass) {
    Load();
    ChargeAll();
    bar->UsePowerup(P::ICEBOW);
    EXPECT_EQ(bar->icebowCooldown(), 0);
    EXPECT_FALSE(bar->icebow()->interactable());
    EXPECT_TRUE(bar->icebowImg()->enabled());
    // A use resets charge, button and overlay but leaves the fill alone. The next recharge pass
    // rewrites it, and by then the charge is already one step up, at 0.07.
    EXPECT_GE(bar->icebowValue()->fillAmount, 1);
    NextPass();
    EXPECT_FLOAT_EQ(bar->icebowValue()->fillAmount, 0.07f);
    EXPECT_TRUE(Ready(P::BOMB));  // the others are not touched
}

TEST_F(PowerupTest, TheShownButtonsSitSideBySideAndAClickFiresOnlyWhenReady) {
    Load();
    const std::set<int> ids = Shown();
    std::vector<int> shown(ids.begin(), ids.end());
    ASSERT_EQ(shown.size(), 3u);
    std::vector<float> xs;
    // Sorted by position because the ids say nothing about the order on screen.
    for (int id : shown) xs.push_back(ScreenCentre(id).x);
    std::sort(xs.begin(), xs.end());
    EXPECT_GT(xs[1] - xs[0], 50);
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 0.5f);
    int id = shown.front();
    h.Click(ScreenCentre(id));  // not charged: the button does not take the click
    EXPECT_TRUE(Overlay(id)->enabled());
    // The same button is clicked again once charged, so readiness is the difference between the
    // two clicks.
    ChargeAll();
    h.Click(ScreenCentre(id));
    EXPECT_EQ(Charge(id), 0);
    EXPECT_FALSE(ButtonOf(id)->interactable());
}

}  // namespace
