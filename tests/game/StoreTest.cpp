// SPDX-License-Identifier: MIT
// The menu's store: the six upgrade rows with their prices, colours, fills and buttons; browsing the
// outfits on the model with the arrows; buying and selecting with the buy button; and a purchase
// reaching the save file whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "game/content/OutfitContent.h"
#include "game/menu/MainMenu.h"
#include "game/player/PlayerController.h"
#include "game/powerups/PowerupController.h"
#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

// Works the store mostly through clicks at the centres of its widgets, then compares what the
// widgets show with the managers in memory and with the stored values. In the fixture's tests
// OpenStore comes before the other helpers, because it loads the scene and finds the menu they
// read; stored values that the store should open with are set ahead of it. Handlers are called
// directly only to get past a hidden or greyed button. The last test reads the save file over a
// database connection of its own, in the middle of a purchase and after it.
const char* const kBalanceKey = "mob.ads.activityHandler";
const char* const kSkinKey = "mob.ads.activity";

// The prefix is a key in its own right and holds the number of the selected outfit. With a number
// appended it holds ownership, so outfit 2 is owned under mob.ads.activity2.
std::string OwnedKey(int outfit) {
    return kSkinKey + std::to_string(outfit);
}

// The members are public because the purchase lambdas of the crash test call them through a
// StoreTest reference, which the class of a test derived from this one could not do with protected
// members.
class StoreTest : public ::testing::Test {
public:
    test::Harness h{{.registerGameContent = true}};
    MainMenu* menu = nullptr;

    // The menu with `coins`, its store opened with the main screen's button.
    void OpenStore(int coins) {
        h.LoadScene("menu");
        menu = test::Harness::FindComponent<MainMenu>();
        ASSERT_NE(menu, nullptr);
        h.Step();
        // The balance is set before the store opens, so the rows and the card are first seen with
        // it. A test that changes the balance later has the rows redrawn with PowerupInfo, or
        // browses away and back for the card.
        ProfileManager::instance()->SetCoinsCount(coins);
        Click("MainScreen/StoreButton");
        ASSERT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kStoreScreen);
        h.Step();
    }
    // The path is looked up from MenuCanvas down, so it names each parent on the way, as in
    // StorePanel/BuyButton/Price.
    GameObject* Widget(std::string_view path) {
        Transform* t = test::Harness::Find("MenuCanvas")->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // The click goes in at a point on the screen and not into the button's handler, so a greyed
    // button can be pressed as a player would press it and be seen to refuse.
    void Click(std::string_view path) { h.Click(Widget(path)->GetComponent<RectTransform>()->screenRect().center()); }
    void ClickUpgrade(int row) { Click("StorePanel/Board/Row" + std::to_string(row) + "/Upgrade"); }
    // The sign gives the direction: Browse(2) clicks the right arrow twice, Browse(-6) the left
    // arrow six times, and Browse(0) clicks nothing.
    void Browse(int steps) {
        for (int i = 0; i < std::abs(steps); ++i) Click(steps > 0 ? "StorePanel/RightArrow" : "StorePanel/LeftArrow");
    }
    const MainMenu::PowerupItem& Row(int i) const { return menu->powerups[static_cast<size_t>(i)]; }
    Text* Price() { return Widget("StorePanel/BuyButton/Price")->GetComponent<Text>(); }
    int Balance() const { return ProfileManager::instance()->CoinsCount(); }
    // The model wears exactly outfit `outfit`.
    void ExpectWorn(int outfit) const {
        // Every piece of every outfit is looked at, so a piece left on from the outfit shown
        // before fails as surely as a missing one.
        for (size_t i = 0; i < menu->skins.size(); ++i)
            for (GameObject* piece : menu->skins[i].cloth)
                EXPECT_EQ(piece->activeSelf(), static_cast<int>(i) == outfit) << "outfit " << i << " " << piece->name;
    }
};

TEST_F(StoreTest, WithoutCoinsEveryRowAsksTwentyFiveInTheShortColourAndNothingCanBeBought) {
    OpenStore(0);
    // The loops index rows 0 to 5, so a wrong count has to end the test here.
    ASSERT_EQ(menu->powerups.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(i).cost->text, "25");
        EXPECT_EQ(Row(i).cost->color, menu->lessCoin);
        EXPECT_FALSE(Row(i).upgrade->interactable());
        EXPECT_EQ(Row(i).progress->fillAmount, 0.0f);
    }
    EXPECT_NE(menu->haveCoin, menu->lessCoin);
    ClickUpgrade(0);
    EXPECT_EQ(GameSetup::instance()->IcebowFactor(), 1.0f);
    // A factor of 1 is also what an absent key gives, so the absence of the key is checked as
    // well: the refused click must not have stored anything.
    EXPECT_FALSE(ProtectedPrefs::HasKey("ibfactor"));
}

TEST_F(StoreTest, ThirtyCoinsBuyTheFirstIceArrowUpgradeAndLeaveFive) {
    OpenStore(30);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Row(i).cost->text, "25") << i;
        EXPECT_EQ(Row(i).cost->color, menu->haveCoin) << i;
        EXPECT_TRUE(Row(i).upgrade->interactable()) << i;
    }
    ClickUpgrade(0);
    EXPECT_EQ(Balance(), 5);
    EXPECT_EQ(menu->coinsCount->text, "5");
    EXPECT_FLOAT_EQ(GameSetup::instance()->IcebowFactor(), 1.2f);
    EXPECT_FLOAT_EQ(ProtectedPrefs::GetFloat("ibfactor", 0), 1.2f);
    EXPECT_EQ(Row(0).cost->text, "50");
    EXPECT_EQ(Row(0).cost->color, menu->lessCoin);
    // The bar shows how far the factor has come from 1 to 2: 1.2 fills a fifth, 2 fills it whole.
    // The tolerance allows for the rounding of 1.2 in a float.
    EXPECT_NEAR(Row(0).progress->fillAmount, 0.2f, 1e-6f);
    // The five coins left no longer cover 25, so a purchase in row 0 has to change the colour and
    // the button of the other five rows too, without touching their prices or fills.
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(Row(i).cost->text, "25") << i;
        EXPECT_EQ(Row(i).cost->color, menu->lessCoin) << i;
        EXPECT_FALSE(Row(i).upgrade->interactable()) << i;
        EXPECT_EQ(Row(i).progress->fillAmount, 0.0f) << i;
    }
}

// Ties a row to its stored key and to the getter of its factor. The getter is a member pointer, so
// one loop can read all six factors from whichever GameSetup is current.
struct RowCase {
    int row;
    const char* key;
    float (GameSetup::*factor)() const;
};

// Five upgrades cost 25, 50, 100, 150 and 200 coins; then the row is full. With a restart between
// the upgrades the factor is read back from its stored text, which must not drift off the steps.
TEST_F(StoreTest, EachRowRaisesItsOwnFactorFiveTimesThenShowsFull) {
    const RowCase rows[] = {
        {0, "ibfactor", &GameSetup::IcebowFactor}, {1, "fbfactor", &GameSetup::FirebowFactor},
        {2, "bfactor", &GameSetup::BombFactor},    {3, "hfactor", &GameSetup::HealFactor},
        {4, "efactor", &GameSetup::ExploreFactor}, {5, "ffactor", &GameSetup::FreezFactor},
    };
    for (bool restarts : {false, true}) {
        ProtectedPrefs::DeleteAll();
        GameSetup* setup = GameSetup::instance();
        // On the second pass GameSetup may still hold the factors bought in the first, so it has
        // to read the emptied store again. Before a scene has been loaded there may be no instance
        // yet, hence the check for null.
        if (setup) setup->Init();
        OpenStore(0);
        for (const RowCase& c : rows) {
            SCOPED_TRACE(::testing::Message() << "row " << c.row << (restarts ? ", restarts" : ""));
            // 25 + 50 + 100 + 150 + 200 = 525, so each price is covered when its turn comes, the
            // last one exactly, and the balance must end at 0.
            ProfileManager::instance()->SetCoinsCount(525);
            menu->PowerupInfo();
            for (const char* price : {"25", "50", "100", "150", "200"}) {
                EXPECT_EQ(Row(c.row).cost->text, price);
                EXPECT_TRUE(Row(c.row).upgrade->interactable());
                ClickUpgrade(c.row);
                // Init makes GameSetup read its values from the store again, which is the part of
                // a restart that matters here; the scene stays loaded, so the rows are then
                // redrawn from the values read.
                if (restarts) {
                    GameSetup::instance()->Init();
                    menu->PowerupInfo();
                }
            }
            EXPECT_EQ(Balance(), 0);
            EXPECT_EQ(Row(c.row).cost->text, "FULL");
            EXPECT_FALSE(Row(c.row).upgrade->interactable());
            EXPECT_FLOAT_EQ(Row(c.row).progress->fillAmount, 1.0f);
            EXPECT_FLOAT_EQ((GameSetup::instance()->*c.factor)(), 2.0f);
            EXPECT_FLOAT_EQ(ProtectedPrefs::GetFloat(c.key, 0), 2.0f);
            // A sixth upgrade is never bought, not even when called past the button.
            ProfileManager::instance()->SetCoinsCount(1000);
            menu->PowerUpgrade(c.row);
            EXPECT_EQ(Balance(), 1000);
            // The rows after this one are untouched.
            for (const RowCase& later : rows)
                if (later.row > c.row) {
                    // Rows are bought from 0 upwards, so the earlier ones already stand at 2. Only
                    // the later ones, still at exactly 1, can show that an upgrade raised the
                    // wrong factor.
                    EXPECT_EQ((GameSetup::instance()->*later.factor)(), 1.0f) << later.key;
                }
        }
    }
}

TEST_F(StoreTest, TheArrowsStopAtBothEndsOfTheOutfitList) {
    OpenStore(0);
    ASSERT_EQ(menu->skins.size(), 7u);
    EXPECT_EQ(menu->currentCharacter, 0);
    EXPECT_FALSE(menu->leftArr->activeSelf());
    EXPECT_TRUE(menu->rightArr->activeSelf());
    for (int shown = 1; shown <= 6; ++shown) {
        Browse(1);
        EXPECT_EQ(menu->currentCharacter, shown);
        ExpectWorn(shown);
        EXPECT_TRUE(menu->leftArr->activeSelf());
        // There are seven outfits, numbered 0 to 6, so the right arrow stays for 1 to 5 and goes
        // at 6.
        EXPECT_EQ(menu->rightArr->activeSelf(), shown < 6);
    }
    // The arrow is hidden at this end, so its handler is called directly: the list must stop by
    // its own bounds and not only because there is nothing left to click. LeftArr gets the same
    // check at outfit 0.
    menu->RightArr();
    EXPECT_EQ(menu->currentCharacter, 6);
    ExpectWorn(6);
    Browse(-6);
    EXPECT_EQ(menu->currentCharacter, 0);
    EXPECT_FALSE(menu->leftArr->activeSelf());
    menu->LeftArr();
    EXPECT_EQ(menu->currentCharacter, 0);
    ExpectWorn(0);
}

TEST_F(StoreTest, AnOutfitIsBoughtOnlyWithItsWholePriceThenSelected) {
    OpenStore(299);
    // Fixing the price here keeps the numbers independent of the outfit content. It has to happen
    // before browsing to the outfit, which is when the card takes up the price; 299 is then one
    // coin short.
    menu->skins[2].price = 300;
    Browse(2);
    EXPECT_EQ(Price()->text, "300");
    EXPECT_TRUE(Widget("StorePanel/BuyButton/Coin")->activeSelf());
    EXPECT_FALSE(menu->buyBtn->interactable());
    Click("StorePanel/BuyButton");
    EXPECT_EQ(Balance(), 299);
    EXPECT_FALSE(menu->IsBuyed(2));

    ProfileManager::instance()->SetCoinsCount(300);
    // Going one outfit back and forward again draws the card for outfit 2 anew with the balance of
    // 300.
    Browse(-1);
    Browse(1);
    EXPECT_TRUE(menu->buyBtn->interactable());
    Click("StorePanel/BuyButton");
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(menu->coinsCount->text, "0");
    EXPECT_TRUE(menu->IsBuyed(2));
    // Ownership is stored as a particular marker value, so the test compares with OwnedMarker and
    // does not settle for the key being present.
    EXPECT_EQ(ProtectedPrefs::GetInt(OwnedKey(2), 0), ProtectedPrefs::OwnedMarker());
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 2);
    // The default of -1 is no outfit's number, so a missing key cannot pass for a selection.
    EXPECT_EQ(ProtectedPrefs::GetInt(kSkinKey, -1), 2);
    EXPECT_EQ(Price()->text, "SELECTED");
    EXPECT_FALSE(menu->buyBtn->interactable());
    EXPECT_FALSE(Widget("StorePanel/BuyButton/Coin")->activeSelf());
}

TEST_F(StoreTest, OwnedAndFreeOutfitsAreSelectedWithoutPayment) {
    // Ownership is stored before the store opens, so outfit 3 is met as already bought and no
    // purchase in this test can account for it.
    ProtectedPrefs::SetInt(OwnedKey(3), ProtectedPrefs::OwnedMarker());
    ProtectedPrefs::SetInt("outfitnumbering", 2);  // the numbers of today's outfit list
    OpenStore(1000);
    EXPECT_EQ(Price()->text, "SELECTED");
    EXPECT_FALSE(menu->buyBtn->interactable());
    Browse(3);
    EXPECT_EQ(Price()->text, "SELECT");
    EXPECT_TRUE(menu->buyBtn->interactable());
    Click("StorePanel/BuyButton");
    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 3);
    EXPECT_EQ(Price()->text, "SELECTED");
    // Outfit 0 is free: it becomes owned on its first selection, for nothing.
    ASSERT_EQ(menu->skins[0].price, 0);
    // Outfit 0 is worn from the start, and its card read SELECTED when the store opened, yet being
    // worn does not make it owned. The marker comes only with the click below.
    EXPECT_FALSE(menu->IsBuyed(0));
    Browse(-3);
    EXPECT_EQ(Price()->text, "SELECT");
    Click("StorePanel/BuyButton");
    EXPECT_EQ(Balance(), 1000);
    EXPECT_TRUE(menu->IsBuyed(0));
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 0);
}

TEST_F(StoreTest, TheGiftOutfitIsOwnedWhateverItsPrice) {
    OpenStore(0);
    GameSetup::instance()->UnlockGift();
    menu->skins[6].price = 100000;
    Browse(6);
    // Unlocking the gift also selects it, so the card first reads SELECTED. That alone would not
    // prove ownership, so outfit 0 is selected next; the gift must then offer SELECT at a price of
    // 100000 with no coins.
    EXPECT_EQ(Price()->text, "SELECTED");
    Browse(-6);
    Click("StorePanel/BuyButton");
    Browse(6);
    EXPECT_EQ(Price()->text, "SELECT");
    EXPECT_TRUE(menu->buyBtn->interactable());
}

TEST_F(StoreTest, ClosingTheStoreDressesTheModelInTheSelectedOutfitAgain) {
    ProtectedPrefs::SetInt(OwnedKey(1), ProtectedPrefs::OwnedMarker());
    GameSetup* setup = GameSetup::instance();
    // An existing GameSetup holds the selection in memory, so the change has to go through it.
    // Without one, the stored number is enough, to be read when it is created.
    if (setup) setup->SetCurrentSkin(1);
    else ProtectedPrefs::SetInt(kSkinKey, 1);
    OpenStore(0);
    EXPECT_EQ(menu->currentCharacter, 1);
    Browse(3);
    // Browsing starts from the selected outfit, so three steps lead from 1 to 4. The model tries
    // on outfit 4 although it is neither owned nor selected, which leaves something for closing to
    // undo.
    ExpectWorn(4);
    Click("StorePanel/Board/Close");
    EXPECT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kMainScreen);
    EXPECT_EQ(menu->currentCharacter, 1);
    ExpectWorn(1);
    h.Step();
    Click("MainScreen/StoreButton");
    EXPECT_EQ(menu->currentCharacter, 1);
    EXPECT_EQ(Price()->text, "SELECTED");
}

// ---- What the player is told

// The short message over the screens: shown, with this text, right next to `pressed` without
// covering it.
void ExpectNotice(const std::string& text, const GameObject* pressed) {
    GameObject* notice = test::Harness::Find("Notice");
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->activeInHierarchy()) << "no message for " << text;
    EXPECT_EQ(notice->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text, text);
    const Rect at = notice->GetComponent<RectTransform>()->screenRect();
    const Rect button = pressed->GetComponent<RectTransform>()->screenRect();
    // Here y is a rectangle's lower edge and grows upwards: above means the message's bottom is at
    // or over the button's top, below means its top is at or under the button's bottom. One unit
    // of overlap is allowed for rounding.
    const bool above = at.y >= button.y + button.height - 1, below = at.y + at.height <= button.y + 1;
    EXPECT_TRUE(above || below) << "beside the button, not over it";
    // Takes the smaller of the gaps on the two sides. For a button at y 100 with height 40 and a
    // message at y 150 with height 30, the gaps are 10 and 80, so 10 counts.
    EXPECT_LT(std::min(std::abs(at.y - button.y - button.height), std::abs(button.y - at.y - at.height)), 30) << "close to it";
    // The message need not be centred on the button, which lets it move aside at the edge of the
    // screen, but the button's centre has to stay within its width.
    EXPECT_LE(std::abs(at.center().x - button.center().x), at.width / 2);
    EXPECT_GE(at.x, 0);
}

bool NoticeShown() { return test::Harness::Find("Notice")->activeInHierarchy(); }

// Counts over everything played so far and is not reset between steps, so the tests compare
// running totals: a second purchase makes it 2, and a selection must leave it at 2.
int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioSystem::Find()->played()) n += p.clip == clip;
    return n;
}

bool Sparkling() { return test::Harness::Find("Sparkle")->GetComponent<ParticleSystem>()->isPlaying(); }

// A tap on a price the balance does not cover says what it takes, for a moment; a greyed button
// that shows no price (SELECTED, FULL) says nothing.
TEST_F(StoreTest, APriceTheBalanceDoesNotCoverSaysHowManyCoinsItTakes) {
    OpenStore(250);
    menu->skins[2].price = 300;
    Browse(2);
    ASSERT_FALSE(menu->buyBtn->interactable());
    EXPECT_FALSE(NoticeShown());
    Click("StorePanel/BuyButton");
    ExpectNotice("300 coins needed", Widget("StorePanel/BuyButton"));
    EXPECT_EQ(Balance(), 250);
    h.StepSeconds(2.5f);
    EXPECT_FALSE(NoticeShown()) << "briefly";

    ProfileManager::instance()->SetCoinsCount(20);
    menu->PowerupInfo();
    ClickUpgrade(4);
    ExpectNotice("25 coins needed", Widget("StorePanel/Board/Row4/Upgrade"));
    // This wait lets the message go away. Otherwise the check at the end would still see it and
    // could not tell that SELECTED and FULL say nothing.
    h.StepSeconds(2.5f);

    Browse(-2);
    ASSERT_EQ(Price()->text, "SELECTED");
    Click("StorePanel/BuyButton");
    // A factor of 2 is a full row, reached here without five purchases, so no coins are spent and
    // no message is left from them.
    GameSetup::instance()->SetIcebowFactor(2);
    menu->PowerupInfo();
    ASSERT_EQ(Row(0).cost->text, "FULL");
    ClickUpgrade(0);
    EXPECT_FALSE(NoticeShown());
}

// A purchase shows at once: a sparkle about the archer, a chime, and the button as it now is.
TEST_F(StoreTest, APurchaseSparklesAndChimesAndOnlyAPurchaseDoes) {
    OpenStore(1000);
    EXPECT_FALSE(Sparkling());
    Browse(1);
    Click("StorePanel/BuyButton");
    ASSERT_TRUE(menu->IsBuyed(1));
    EXPECT_TRUE(Sparkling());
    EXPECT_EQ(Plays("Purchase"), 1);
    EXPECT_EQ(Price()->text, "SELECTED");
    // The sparkle has to end before the next purchase, or the check after that one could be seeing
    // the first one's.
    h.StepSeconds(3);
    EXPECT_FALSE(Sparkling()) << "a short celebration";

    ClickUpgrade(3);
    EXPECT_TRUE(Sparkling());
    EXPECT_EQ(Plays("Purchase"), 2);
    EXPECT_EQ(Row(3).cost->text, "50");
    h.StepSeconds(3);

    // Selecting what is owned or free buys nothing.
    Browse(-1);
    Click("StorePanel/BuyButton");
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 0);
    EXPECT_FALSE(Sparkling());
    EXPECT_EQ(Plays("Purchase"), 2);
}

// The outfit card shows every value the outfit changes in the fight.
TEST_F(StoreTest, TheOutfitCardShowsAllFiveValues) {
    OpenStore(0);
    // The expected text is made from the outfit content itself, so the test holds the card to the
    // data and keeps working when the values are tuned.
    const auto outfits = LoadOutfits();
    for (int shown = 0; shown < 7; ++shown) {
        SCOPED_TRACE(shown);
        const std::string stats = Widget("StorePanel/OutfitStats")->GetComponent<Text>()->text;
        const OutfitDef& o = outfits[static_cast<size_t>(shown)];
        char expected[160];
        // The bytes C2 B7 are the middle dot in UTF-8, and %g drops trailing zeros, so 5.0 reads
        // 5. Protection is a share of the damage let through: 0.85 becomes 85.5 after the half is
        // added and is cut to 85, where a product just under 85 would otherwise show 84.
        std::snprintf(expected, sizeof expected, "DAMAGE %g  \xC2\xB7  RANGE %g  \xC2\xB7  SPEED %g\nA SHOT EVERY %g s  \xC2\xB7  HITS TAKEN %d %%",
                      static_cast<double>(o.damage), static_cast<double>(o.range), static_cast<double>(o.speedMove),
                      static_cast<double>(o.fireRate), static_cast<int>(o.protection * 100 + 0.5f));
        EXPECT_EQ(stats, expected);
        // After outfit 6 the right arrow is hidden and this click leads nowhere, but the loop ends
        // there and nothing more is read.
        Browse(1);
    }
}

// Called past its button, a purchase the balance does not cover changes nothing.
TEST_F(StoreTest, AnOutfitTheBalanceDoesNotCoverIsNeitherBoughtNorSelected) {
    OpenStore(10);
    Browse(5);
    // The test means something only while outfit 5 costs more than the 10 coins, so a cheaper
    // price in the content stops it here.
    ASSERT_GT(menu->currentPrice, 10);
    menu->Buy();
    EXPECT_EQ(Balance(), 10);
    EXPECT_FALSE(menu->IsBuyed(5));
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 0);
}

// From the store to the fight: the archer wears the bought outfit with its values, and the power-up
// bar has the bought upgrade.
TEST_F(StoreTest, TheNextBattleUsesWhatWasBought) {
    OpenStore(400);
    ClickUpgrade(0);
    Browse(1);
    Click("StorePanel/BuyButton");
    Click("StorePanel/Board/Close");
    h.Step();
    Click("MainScreen/PlayButton");
    ASSERT_TRUE(h.StepUntil([] { return SceneManager::ActiveSceneName() == "main"; }, 5));
    h.Step(2);
    auto* player = test::Harness::FindComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->currentSkin(), 1);
    // Taken as a copy, because the list returned by LoadOutfits is a temporary and a reference
    // into it would dangle after this statement.
    const OutfitDef bought = LoadOutfits()[1];
    EXPECT_EQ(player->CurrentOutfit().damage, bought.damage);
    EXPECT_EQ(player->CurrentOutfit().range, bought.range);
    EXPECT_EQ(player->CurrentOutfit().speedMove, bought.speedMove);
    for (size_t i = 0; i < player->skins().size(); ++i)
        for (GameObject* piece : player->skins()[i].clothes) EXPECT_EQ(piece->activeSelf(), i == 1) << piece->name;
    auto* bar = test::Harness::FindComponent<PowerupController>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->icebowFactor(), 1.2f);
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 400 - 25 - bought.price);
}

// Played from the menu with 400 coins: STORE, the first ice-arrow upgrade, the next outfit, BUY, and
// on to the outfit after it.
TEST(StoreReplayTest, AnUpgradeAndAnOutfitBoughtThroughTheScreen) {
    test::Harness h({.replayFile = test::TreeReplay("menu-store.jsonl")});
    // The recorded clicks buy things, so the balance has to be stored before the replay starts;
    // with less the same clicks would be refused.
    ProtectedPrefs::SetInt(kBalanceKey, 400);
    h.PlayReplay();
    auto* menu = test::Harness::FindComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kStoreScreen);
    EXPECT_FLOAT_EQ(GameSetup::instance()->IcebowFactor(), 1.2f);
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 1);
    EXPECT_TRUE(menu->IsBuyed(1));
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 400 - 25 - menu->skins[1].price);
    // The recording browses one further after buying, so the outfit shown is 2 while the selected
    // one stays 1.
    EXPECT_EQ(menu->currentCharacter, 2);
}

// ---- A purchase is one stored change

// What the save file holds for `key` right now, read as another process (or the next start after a
// crash) would read it.
std::optional<std::string> OnDisk(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    // A separate connection sees only what has been committed, so changes still held in memory or
    // in an open transaction do not show. A file that cannot be opened gives the same empty result
    // as a key that is not there.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr);
        // Neither names nor values are stored as plain text: the key is turned into its stored
        // name for the query, and the value found is deciphered before it is returned.
        const std::string name = ProtectedPrefs::StoredName(key);
        sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW)
            value = ProtectedPrefs::Decipher(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        // The statement has to be finalized first, since sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(q);
    }
    // Also reached after a failed open, because SQLite usually hands out a connection even then,
    // and it must be closed; closing null does nothing.
    sqlite3_close(db);
    return value;
}

struct Snapshot {
    std::optional<std::string> balance, goods, selected;
    // The comparison goes member by member, and an absent key equals only an absent key, so goods
    // that appear too early make two snapshots differ.
    bool operator==(const Snapshot&) const = default;
};

// The balance is announced between taking the coins and granting the goods: a crash there must find
// the file as it was before the purchase.
TEST_F(StoreTest, ACrashInTheMiddleOfAPurchaseFindsTheFileAsItWasBefore) {
    // A null goods text means that the owned marker is expected after the purchase; otherwise it
    // is the exact stored text, such as 1.2 for the first step of an upgrade.
    struct Purchase {
        const char* name;
        const char* goodsKey;
        std::function<void(StoreTest&)> buy;
        const char* goods;
    };
    const Purchase purchases[] = {
        {"outfit", "mob.ads.activity1",
         [](StoreTest& t) {
             t.Browse(1);
             t.Click("StorePanel/BuyButton");
         },
         nullptr},
        {"upgrade", "bfactor", [](StoreTest& t) { t.ClickUpgrade(2); }, "1.2"},
    };
    const std::filesystem::path file = h.dataDir() / "prefs.sqlite";
    for (const Purchase& p : purchases) {
        SCOPED_TRACE(p.name);
        OpenStore(500);
        auto snap = [&] { return Snapshot{OnDisk(file, kBalanceKey), OnDisk(file, p.goodsKey), OnDisk(file, kSkinKey)}; };
        const Snapshot before = snap();
        // Stays empty until the balance is announced, so the assertion after the purchase also
        // proves that the snapshot in the middle was taken at all.
        std::optional<Snapshot> during;
        ProfileManager::instance()->CoinsUpdate.Subscribe(menu, [&](int) { during = snap(); });
        p.buy(*this);
        ASSERT_TRUE(during);
        EXPECT_EQ(*during, before);
        const Snapshot after = snap();
        EXPECT_EQ(after.balance, std::to_string(Balance()));
        // A purchase that was refused would leave the file unchanged and satisfy the comparison
        // above, so the coins must really have gone.
        EXPECT_LT(Balance(), 500);
        EXPECT_EQ(after.goods, p.goods ? std::string(p.goods) : std::to_string(ProtectedPrefs::OwnedMarker()));
    }
}

}  // namespace
