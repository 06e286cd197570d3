// SPDX-License-Identifier: MIT
// The campaign bot plays from the menu as a player would: it shops with its fixed policy (the least
// upgraded row first; with every row full, the outfits in the store's order, wearing the one with
// the most damage), takes the daily reward the panel offers, and after a win watches DOUBLE COINS
// to the end before going back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "engine/http/HttpSystem.h"
#include "game/battle/GameController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/Harness.h"

namespace {

const char* const kBalanceKey = "mob.ads.activityHandler";
const char* const kSkinKey = "mob.ads.activity";
// The store's rows in order: ice arrows, fire arrows, bomb, healing, explosive mine, freeze mine.
const char* const kRowKeys[] = {"ibfactor", "fbfactor", "bfactor", "hfactor", "efactor", "ffactor"};

bool OnBattle() { return SceneManager::ActiveSceneName() == "main"; }

std::vector<float> Factors() {
    std::vector<float> f;
    for (const char* key : kRowKeys) f.push_back(ProtectedPrefs::GetFloat(key, 1));
    return f;
}

nlohmann::json Outfits() {
    std::ifstream in(std::string(ARROWGUARD_CONTENT_DIR) + "/outfits.json");
    return nlohmann::json::parse(in)["outfits"];
}

// Coins the stored upgrade factors cost, at 25, 50, 100, 150 and 200 a step.
int Spent() {
    const int prices[] = {25, 50, 100, 150, 200};
    int spent = 0;
    for (float f : Factors())
        for (int step = 0; step < static_cast<int>(std::lround((f - 1) / 0.2f)); ++step) spent += prices[step];
    return spent;
}

struct ShopCase {
    const char* name;
    int coins;
    std::vector<float> factors;  // stored before the visit
    std::vector<float> after;    // the factors once the bot has pressed PLAY
    int left;                    // coins left
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.name; }

class CampaignShopTest : public ::testing::TestWithParam<ShopCase> {};

// Prices a row shows: 25, 50, 100, 150, 200, then FULL.
TEST_P(CampaignShopTest, TheBotBuysTheLeastUpgradedRowsItCanAffordThenPlays) {
    const ShopCase& c = GetParam();
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    ProtectedPrefs::SetInt(kBalanceKey, c.coins);
    for (size_t i = 0; i < c.factors.size(); ++i) ProtectedPrefs::SetFloat(kRowKeys[i], c.factors[i]);
    StartAutoplay(h.engine(), true);
    h.LoadScene("menu");
    ASSERT_TRUE(h.StepUntil(OnBattle, 30)) << "PLAY never pressed";
    const std::vector<float> after = Factors();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], c.after[i], 1e-4f) << "row " << i;
    EXPECT_EQ(ProtectedPrefs::GetInt(kBalanceKey, -1), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Policy, CampaignShopTest,
    ::testing::Values(
        ShopCase{"NothingToSpend", 10, {}, {1, 1, 1, 1, 1, 1}, 10},
        ShopCase{"OneUpgrade", 30, {}, {1.2f, 1, 1, 1, 1, 1}, 5},
        ShopCase{"EveryRowOnceThenTheFirstAgain", 200, {}, {1.4f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, 0},
        // The first row costs 50 now: the rows behind it at 25 come first.
        ShopCase{"TheRowsBehindComeFirst", 100, {1.2f}, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1}, 0},
        // The least upgraded row costs more than the balance: nothing else is bought.
        ShopCase{"NoSkippingAhead", 120, {2, 2, 2, 1.6f, 2, 2}, {2, 2, 2, 1.6f, 2, 2}, 120},
        ShopCase{"TheLastStep", 230, {2, 2, 2, 2, 2, 1.8f}, {2, 2, 2, 2, 2, 2}, 30}),
    [](const auto& param) { return std::string(param.param.name); });

// With every row full the outfits come in the store's order, and the bot wears its strongest.
TEST(CampaignOutfitTest, WithTheRowsFullTheBotBuysEveryOutfitItCanAndWearsTheStrongest) {
    const nlohmann::json outfits = Outfits();
    int total = 0;
    size_t strongest = 0;
    for (size_t i = 0; i < outfits.size(); ++i) {
        total += outfits[i]["price"].get<int>();
        if (outfits[i]["damage"].get<float>() >= outfits[strongest]["damage"].get<float>()) strongest = i;
    }
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    ProtectedPrefs::SetInt(kBalanceKey, total + 7);
    for (const char* key : kRowKeys) ProtectedPrefs::SetFloat(key, 2);
    StartAutoplay(h.engine(), true);
    h.LoadScene("menu");
    ASSERT_TRUE(h.StepUntil(OnBattle, 60)) << "PLAY never pressed";
    EXPECT_EQ(ProtectedPrefs::GetInt(kBalanceKey, -1), 7);
    EXPECT_EQ(ProtectedPrefs::GetInt(kSkinKey, -1), static_cast<int>(strongest));
}

// Owning a strong outfit in the middle of the list already (a gift), the bot buys the next on its
// list and goes on wearing the strong one.
TEST(CampaignOutfitTest, AfterABuyTheBotStillWearsItsStrongest) {
    const nlohmann::json outfits = Outfits();
    ASSERT_GE(outfits.size(), 4u);
    size_t strong = 2;
    for (size_t i = 2; i + 1 < outfits.size(); ++i)
        if (outfits[i]["damage"].get<float>() > outfits[strong]["damage"].get<float>()) strong = i;
    ASSERT_GT(outfits[strong]["damage"].get<float>(), outfits[1]["damage"].get<float>());
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    ProtectedPrefs::SetInt(kSkinKey + std::to_string(strong), ProtectedPrefs::OwnedMarker());
    ProtectedPrefs::SetInt("outfitnumbering", 2);  // the numbers of today's outfit list
    ProtectedPrefs::SetInt(kBalanceKey, outfits[1]["price"].get<int>());
    for (const char* key : kRowKeys) ProtectedPrefs::SetFloat(key, 2);
    StartAutoplay(h.engine(), true);
    h.LoadScene("menu");
    ASSERT_TRUE(h.StepUntil(OnBattle, 60));
    EXPECT_EQ(ProtectedPrefs::GetInt(kBalanceKey, -1), 0);
    EXPECT_EQ(ProtectedPrefs::GetInt(kSkinKey + std::string("1"), 0), ProtectedPrefs::OwnedMarker());
    EXPECT_EQ(ProtectedPrefs::GetInt(kSkinKey, -1), static_cast<int>(strong));
}

TEST(CampaignOutfitTest, AnOutfitOutOfReachStopsTheListThere) {
    const nlohmann::json outfits = Outfits();
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    const int first = outfits[1]["price"].get<int>();
    ProtectedPrefs::SetInt(kBalanceKey, first - 1);
    for (const char* key : kRowKeys) ProtectedPrefs::SetFloat(key, 2);
    StartAutoplay(h.engine(), true);
    h.LoadScene("menu");
    ASSERT_TRUE(h.StepUntil(OnBattle, 60));
    EXPECT_EQ(ProtectedPrefs::GetInt(kBalanceKey, -1), first - 1);
    for (size_t i = 1; i < outfits.size(); ++i)
        EXPECT_FALSE(ProtectedPrefs::HasKey(kSkinKey + std::to_string(i))) << "outfit " << i;
}

TEST(CampaignRewardTest, TheBotTakesTheRewardThePanelOffers) {
    test::ScopedEnv zone{"TZ", "Europe/London"};
    test::ScopedEnv culture{"LC_ALL", "en_GB.UTF-8"};
    test::LocalHttpServer server{{.body = test::WorldTimeAnswer("2026-12-23T10:15:00+00:00")}};
    test::Harness h{{.seed = 1, .registerGameContent = true, .worldTimeUrl = server.Url()}};
    h.LoadScene("menu");
    // The answer comes in real time; the bot takes over once the panel shows.
    ASSERT_TRUE(h.StepUntilReal([] { return GameObject::Find("RewardPanel") != nullptr; }));
    h.StepSeconds(0.5f);
    const Text* offered = test::Harness::Find("Day1")->transform()->Find("Row/RewardInfo")->gameObject()->GetComponent<Text>();
    const int reward = std::stoi(offered->text.substr(1));
    StartAutoplay(h.engine(), true);
    ASSERT_TRUE(h.StepUntil(OnBattle, 30));
    EXPECT_EQ(ProtectedPrefs::GetInt("activity", 0), 1);
    // From a fresh store the reward is the balance, and what it paid for.
    EXPECT_EQ(ProtectedPrefs::GetInt(kBalanceKey, -1) + Spent(), reward);
}

size_t Count(const std::vector<std::string>& lines, std::string_view what) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(what) != std::string::npos; }));
}

// DOUBLE COINS pays the coins that reached the archer once more: from a fresh store the balance
// back on the menu is twice the coins picked up.
TEST(CampaignWinTest, AfterAWinTheBotWatchesTheAdvertisementToTheEndThenGoesToTheMenu) {
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    StartAutoplay(h.engine(), true);
    h.LoadScene("main");
    h.Step();
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WIN; }, 240));
    ASSERT_TRUE(h.StepUntil([] { return SceneManager::ActiveSceneName() == "menu"; }, 30));
    const std::vector<std::string> trace = h.TraceLines();
    EXPECT_EQ(Count(trace, "\"adsClose\",\"watched\":true"), 1u);
    const int pickups = static_cast<int>(Count(trace, "\"clip\":\"Pickup\""));
    EXPECT_GT(pickups, 0);
    EXPECT_EQ(ProtectedPrefs::GetInt(kBalanceKey, -1), 2 * pickups);
}

}  // namespace
