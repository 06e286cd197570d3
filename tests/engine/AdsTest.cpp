// SPDX-License-Identifier: MIT
// The ad service of the desktop: its settings, its start with the game's key, the house
// advertisement's countdown on game time, the pause, and who hears of a reward.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ads/AdsSystem.h"
#include "platform/ads.h"
#include "platform/ui.h"
#include "support/Harness.h"
#include "support/Settings.h"

namespace {

// Drives the ad service through the static Ads calls and reads its state back through
// engine::AdsSystem. A test first calls Start, which builds the harness, loads a scene and counts
// rewards heard, then usually Started, which turns on client-side callbacks and starts the service
// with the game's key. After that it shows a video, steps game time and reads showing() and
// rewards. The settings test does without Start, because there building the harness is itself what
// must fail.
class AdsTest : public ::testing::Test {
protected:
    std::unique_ptr<test::Harness> h;
    int rewards = 0;
    // Declared after h, so it is destroyed before the harness.
    Object listener;

    void Start(test::HarnessOptions options = {}) {
        h = std::make_unique<test::Harness>(std::move(options));
        h->LoadScene([] { GameObject::Create("Probe"); });
        Ads::RewardedVideoAdRewardedEvent().Subscribe(&listener, [this](const Ads::Placement&) { ++rewards; });
    }
    // Qualified names such as Ads::Init still reach the service inside this class, because lookup
    // before :: ignores functions. The result of Find is dereferenced unchecked, so call this
    // after Start.
    engine::AdsSystem& Ads() const { return *engine::AdsSystem::Find(); }
    void Started() {
        Ads::SetClientSideCallbacks(true);
        Ads::Init(Ads::ApplicationKey());
    }
};

TEST_F(AdsTest, BadSettingsStopTheStartNamingTheField) {
    auto dir = test::MakeTempDir("ads-settings");
    struct Bad {
        std::string pointer;
        std::optional<std::string> value;
        std::string message;
    };
    // Values are JSON text, so strings carry their own quotes. One key has upper-case letters, the
    // other only six characters; the last case gives no value for the whole section.
    for (const Bad& b : {Bad{"/ads/appKey", "\"A3F1C07E\"", "ads.appKey"}, Bad{"/ads/appKey", "\"a3f1c0\"", "ads.appKey"},
                         Bad{"/ads/fillRate", "1.5", "ads.fillRate"}, Bad{"/ads/rewardedSeconds", "0", "ads.rewardedSeconds"},
                         Bad{"/ads", std::nullopt, "ads"}}) {
        auto file = test::WriteSettings(dir, {{b.pointer, b.value}});
        try {
            test::Harness bad({.settingsFile = file});
            ADD_FAILURE() << b.pointer << " was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AdsTest, AKeyOtherThanTheGamesLeavesTheServiceWithoutVideos) {
    Start();
    EXPECT_FALSE(Ads::IsRewardedVideoAvailable());  // not started yet
    Ads::Init("00000000");
    EXPECT_FALSE(Ads::IsRewardedVideoAvailable());
    EXPECT_TRUE(h->LogContains("application key is not the game's"));
    Ads::ShowRewardedVideo();
    EXPECT_FALSE(Ads().showing());
    // A refused key is not final: a second Init with the right one makes videos available.
    Started();
    EXPECT_TRUE(Ads::IsRewardedVideoAvailable());
}

// The countdown shows whole seconds left; a pause holds it; the reward comes at its end.
TEST_F(AdsTest, CountdownRunsOnGameTimeAndHoldsWhilePaused) {
    Start();
    Started();
    Ads::ShowRewardedVideo();
    ASSERT_TRUE(Ads().showing());
    EXPECT_FALSE(Ads::IsRewardedVideoAvailable());  // one at a time
    auto* countdown = test::Harness::Find("Countdown")->GetComponent<Text>();
    EXPECT_EQ(countdown->text, "Reward in 5");
    h->StepSeconds(1.5f);
    // 5 - 1.5 leaves 3.5 s, shown rounded up as 4.
    EXPECT_EQ(countdown->text, "Reward in 4");
    Ads::OnApplicationPause(true);
    // Twice the whole countdown, so a pause that did not hold it would end the video here.
    h->StepSeconds(10);
    EXPECT_TRUE(Ads().showing());
    EXPECT_EQ(rewards, 0);
    Ads::OnApplicationPause(false);
    ASSERT_TRUE(h->StepUntil([&] { return !Ads().showing(); }, 3.6f));
    // The unpaused steps give at most 1.5 + 3.6 = 5.1 s, so the engine's clock ran on through the
    // pause.
    EXPECT_GT(h->engine().time(), 13.4);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, WithoutClientSideCallbacksTheGameHearsOfNoReward) {
    Start();
    Ads::Init(Ads::ApplicationKey());
    Ads::ShowRewardedVideo();
    // 6 s outlasts the 5 s countdown, so the video does end; the reward alone stays unheard.
    ASSERT_TRUE(h->StepUntil([&] { return !Ads().showing(); }, 6));
    EXPECT_EQ(rewards, 0);
}

// A controller button bound to something under the advertisement does not click it.
TEST_F(AdsTest, OnlyTheAdvertisementsButtonsCanBeClicked) {
    Start();
    Started();
    int clicks = 0;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* under = GameObject::Create("Under", canvas->transform());
    under->AddComponent<RectTransform>()->Stretch();
    under->AddComponent<Image>();
    auto* button = under->AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    button->BindGamepad(PadButton::South);
    Ads::ShowRewardedVideo();
    h->PadPress(PadButton::South);
    h->Click({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Ads().showing());
    Ads().CloseEarly();
    h->Step();
    // The same click now counts, which shows that the earlier one missed because of the
    // advertisement and not its position.
    h->Click({270, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
