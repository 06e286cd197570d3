// SPDX-License-Identifier: MIT
// The main menu: the stored state read at creation (mute, reward days, level), the progress map, the
// outfit on the model, the coin label, the screens, the play button's load and the ways back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "game/battle/GameController.h"
#include "game/content/MenuContent.h"
#include "game/menu/MainMenu.h"
#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ProfileObjects.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

// Drives the real menu scene through the harness. Googletest builds a new fixture for each TEST_F,
// while the cases inside one test share its harness, singletons and stored preferences, which is
// why the loops below reset what they depend on.
class MainMenuTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    // Points into the loaded scene, so it holds until the next scene load; Create() fetches it
    // again.
    MainMenu* menu = nullptr;

    // Loads the menu scene; its components are created by the load, their first frame is not run.
    void Create() {
        h.LoadScene("menu");
        menu = test::Harness::FindComponent<MainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // Runs the first frame as well. Tests that check what is settled at creation call Create()
    // instead, so that a value arriving one frame late fails them.
    void Open() {
        Create();
        h.Step();
    }
    Vector2 CenterOf(std::string_view name) {
        GameObject* o = test::Harness::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o->GetComponent<RectTransform>()->screenRect().center();
    }
    const MainMenu::Map& Area(int k) const { return menu->maps[static_cast<size_t>(k)]; }
};

// One stored level and what the menu must show for it. An empty `stored` means that the key is
// absent, which must look the same as a stored 0.
struct MapCase {
    std::optional<int> stored;
    int area;
    float fill;
    const char* play;  // the play button's label
};

TEST_F(MainMenuTest, TheMapShowsTheAreaOfTheStoredLevelAndHowFarIntoItThePlayerIs) {
    // An area covers eight levels, so the area is stored / 8 and the place in it is stored % 8.
    // The bar gains 0.14 for each place after the first: 11 gives area 1, place 3, fill 2 * 0.14 =
    // 0.28. Places 0 and 1 both show an empty bar, as 8 and 9 do. The label counts from one, so a
    // stored 11 reads LEVEL 12.
    const MapCase cases[] = {
        {std::nullopt, 0, 0, "PLAY \u00b7 LEVEL 1"}, {0, 0, 0, "PLAY \u00b7 LEVEL 1"},
        {3, 0, 0.28f, "PLAY \u00b7 LEVEL 4"},        {7, 0, 0.84f, "PLAY \u00b7 LEVEL 8"},
        {8, 1, 0, "PLAY \u00b7 LEVEL 9"},            {9, 1, 0, "PLAY \u00b7 LEVEL 10"},
        {10, 1, 0.14f, "PLAY \u00b7 LEVEL 11"},      {11, 1, 0.28f, "PLAY \u00b7 LEVEL 12"},
        {15, 1, 0.84f, "PLAY \u00b7 LEVEL 16"},      {16, 2, 0, "PLAY \u00b7 LEVEL 17"},
        {40, 5, 0, "PLAY \u00b7 LEVEL 41"},          {47, 5, 0.84f, "PLAY \u00b7 LEVEL 48"},
        {55, 6, 0.84f, "PLAY \u00b7 LEVEL 56"},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        // Without this the case with no stored level would read the value left by an earlier case.
        ProtectedPrefs::DeleteAll();
        if (c.stored) ProtectedPrefs::SetInt("activityplay", *c.stored);
        Open();
        EXPECT_EQ(menu->currentLevel, c.stored.value_or(0));
        EXPECT_EQ(menu->map1->sprite, Area(c.area).mapSprite);
        // The second picture is the area after the current one, so the last case, in area 6, needs
        // an entry at index 7.
        EXPECT_EQ(menu->map2->sprite, Area(c.area + 1).mapSprite);
        EXPECT_EQ(menu->levelProgress->color, Area(c.area).mapColor);
        EXPECT_FLOAT_EQ(menu->levelProgress->fillAmount, c.fill);
        EXPECT_EQ(menu->playLevel->text, c.play);
    }
}

TEST_F(MainMenuTest, ALevelBeyondTheMapLeavesTheMapAsTheSceneShowsIt) {
    // Seven areas of eight levels cover 0 to 55, so 56 is the first value past the end and -1 lies
    // before the start.
    for (int stored : {56, 57, 100, -1}) {
        SCOPED_TRACE(stored);
        ProtectedPrefs::SetInt("activityplay", stored);
        // The marker values below have to be in place before the first frame, which is the step
        // that fills in the map. With Open() they would be written afterwards and the test would
        // prove nothing.
        Create();
        menu->map1->sprite = "scene1";
        menu->map2->sprite = "scene2";
        menu->levelProgress->color = Color(0.1f, 0.2f, 0.3f, 1);
        menu->levelProgress->fillAmount = 0.5f;
        h.Step();
        EXPECT_EQ(menu->currentLevel, stored);
        EXPECT_EQ(menu->map1->sprite, "scene1");
        EXPECT_EQ(menu->map2->sprite, "scene2");
        EXPECT_EQ(menu->levelProgress->color, Color(0.1f, 0.2f, 0.3f, 1));
        EXPECT_EQ(menu->levelProgress->fillAmount, 0.5f);
        EXPECT_EQ(menu->playLevel->text, "PLAY");
    }
}

TEST_F(MainMenuTest, EveryMapAreaHasItsOwnPictureAndColour) {
    Open();
    ASSERT_GE(menu->maps.size(), static_cast<size_t>(MainMenu::kMapAreas));
    std::set<std::string> sprites;
    // Holds red, green and blue without alpha, so two areas that differ in alpha alone count as
    // the same colour. A duplicate makes the set smaller than the list of maps.
    std::set<std::vector<float>> colours;
    for (const MainMenu::Map& m : menu->maps) {
        EXPECT_TRUE(Pictures::Has(m.mapSprite)) << m.mapSprite;
        sprites.insert(m.mapSprite);
        colours.insert({m.mapColor.r, m.mapColor.g, m.mapColor.b});
    }
    EXPECT_EQ(sprites.size(), menu->maps.size());
    EXPECT_EQ(colours.size(), menu->maps.size());
}

struct MuteCase {
    std::optional<int> stored;
    bool muted;
};

TEST_F(MainMenuTest, OnlyAStoredMuteOfOneSilencesTheGameFromTheMenusCreation) {
    // The values 2 and -1 show that the stored number is compared with 1 and not taken as true for
    // being nonzero.
    const MuteCase cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const MuteCase& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        ProtectedPrefs::DeleteAll();
        if (c.stored) ProtectedPrefs::SetInt("Mute", *c.stored);
        // Whatever the previous visit left, the stored value decides.
        ProfileManager* profile = ProfileManager::instance();
        // Puts the live profile in the opposite state, so a menu that kept the old state instead
        // of reading the store fails. The profile can still be null on the first pass, before a
        // menu has been loaded.
        if (profile) profile->SetMute(!c.muted);
        Create();
        EXPECT_EQ(ProfileManager::instance()->Mute(), c.muted);
        EXPECT_EQ(AudioListener::volume(), c.muted ? 0.0f : 1.0f);
        // The visible switch is the one that can be pressed next: Mute while there is sound,
        // Unmute while there is none.
        EXPECT_EQ(menu->mute->activeSelf(), !c.muted);
        EXPECT_EQ(menu->unmute->activeSelf(), c.muted);
    }
}

TEST_F(MainMenuTest, TheMuteSwitchesStoreTheChoiceAndShowTheOtherSwitch) {
    Open();
    h.Click(CenterOf("Mute"));
    EXPECT_TRUE(ProfileManager::instance()->Mute());
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The default of -1 tells a key that was not written from a stored 0, which matters for the
    // same check after Unmute.
    EXPECT_EQ(ProtectedPrefs::GetInt("Mute", -1), 1);
    EXPECT_FALSE(menu->mute->activeSelf());
    EXPECT_TRUE(menu->unmute->activeSelf());
    h.Click(CenterOf("Unmute"));
    EXPECT_FALSE(ProfileManager::instance()->Mute());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(ProtectedPrefs::GetInt("Mute", -1), 0);
    EXPECT_TRUE(menu->mute->activeSelf());
}

TEST(MainMenuRestartTest, MuteSurvivesARestartOfTheGame) {
    std::filesystem::path dir = test::MakeTempDir("menu-mute");
    {
        // The block ends this harness before the second one opens the same directory, so the mute
        // can reach the second run through the saved data alone.
        test::Harness first({.registerGameContent = true, .dataDir = dir});
        first.LoadScene("menu");
        first.Step();
        first.Click(test::Harness::Find("Mute")->GetComponent<RectTransform>()->screenRect().center());
        ASSERT_TRUE(ProfileManager::instance()->Mute());
    }
    {
        test::Harness second({.registerGameContent = true, .dataDir = dir});
        // No frame is run after the load: the stored mute must already apply once the menu is
        // created.
        second.LoadScene("menu");
        EXPECT_TRUE(ProfileManager::instance()->Mute());
        EXPECT_EQ(AudioListener::volume(), 0.0f);
        EXPECT_TRUE(test::Harness::FindComponent<MainMenu>()->unmute->activeSelf());
    }
    std::filesystem::remove_all(dir);
}

// The ladder of reward days as the scene gives it: five days.
class MainMenuRewardStateTest : public MainMenuTest {
protected:
    void CreateWithFiveDays() {
        // Builds the menu scene from its own steps instead of loading it by name, so that the
        // ladder can be set while the load is under way. The static tables are read on the first
        // build and reused by the later cases.
        h.LoadScene([] {
            static const MenuContent content = MenuContent::Load(BattleContent::Load().arenas);
            static const std::vector<OutfitDef> outfits = LoadOutfits();
            static const std::vector<SoundGroup> sounds = LoadSoundTable();
            for (const SceneStep& step : MenuSceneSteps(content, outfits, sounds)) step();
            // The newest menu: the previous visit's is still there until the load completes.
            MainMenu* built = nullptr;
            // Does not stop at the first match: the last menu in the list is kept, which relies on
            // new objects standing after the old ones.
            for (auto& o : engine::Engine::Current().objects())
                if (auto* m = o->GetComponent<MainMenu>()) built = m;
            // Fixes the length at five, so 4 is the highest stored count that is kept and 5 the
            // first that starts again.
            built->giftDays.resize(5);
        });
        menu = test::Harness::FindComponent<MainMenu>();
    }
};

struct DaysCase {
    bool date;
    std::optional<int> days;
    int dayCount;
};

TEST_F(MainMenuRewardStateTest, TheDayCountIsReadOnlyWithADateAndStartsAgainAfterTheLastDay) {
    // A count without a date is ignored, so 3 gives 0. Past the end the count goes to zero and
    // does not wrap by remainder: 9 gives 0, where 9 % 5 would give 4.
    const DaysCase cases[] = {
        {false, std::nullopt, 0}, {false, 3, 0}, {true, std::nullopt, 0}, {true, 0, 0},
        {true, 3, 3},             {true, 4, 4},  {true, 5, 0},            {true, 9, 0},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "date " << c.date << ", days " << c.days.value_or(-1));
        ProtectedPrefs::DeleteAll();
        if (c.date) ProtectedPrefs::SetString("playinfo", "Tuesday, 22 December 2026");
        if (c.days) ProtectedPrefs::SetInt("activity", *c.days);
        CreateWithFiveDays();
        EXPECT_EQ(menu->dayCount, c.dayCount);
    }
}

TEST_F(MainMenuTest, TheCoinLabelFollowsTheBalanceWhileTheMenuExistsAndOnlyThen) {
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 120);
    Open();
    EXPECT_EQ(menu->coinsCount->text, "120");
    // Taken while the menu's label is subscribed, to compare with the count after the scene
    // change. A menu that stayed subscribed would make the later number one higher.
    const int subscribers = ProfileManager::instance()->CoinsUpdate.Count();
    ProfileManager::instance()->SetCoinsCount(145);
    EXPECT_EQ(menu->coinsCount->text, "145");
    h.LoadScene("main");
    h.Step();
    EXPECT_EQ(test::Harness::FindComponent<MainMenu>(), nullptr);
    // The battle's own label has taken the menu's place.
    EXPECT_EQ(ProfileManager::instance()->CoinsUpdate.Count(), subscribers);
    // Raises the event once more with the menu gone; a handler left behind would run here on a
    // destroyed label.
    ProfileManager::instance()->SetCoinsCount(150);
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 150);
}

TEST_F(MainMenuTest, TheModelWearsExactlyTheSelectedOutfit) {
    for (int selected = 0; selected < 7; ++selected) {
        SCOPED_TRACE(selected);
        GameSetup* setup = GameSetup::instance();
        // Once the setup object exists it holds the selection across scene loads, so the change
        // goes through it. Before that, the stored key is what it will read.
        if (setup) setup->SetCurrentSkin(selected);
        else ProtectedPrefs::SetInt("mob.ads.activity", selected);
        Open();
        ASSERT_EQ(menu->skins.size(), 7u);
        EXPECT_EQ(menu->currentCharacter, selected);
        for (size_t i = 0; i < menu->skins.size(); ++i) {
            // An outfit without pieces would pass the loop below without checking anything.
            ASSERT_FALSE(menu->skins[i].cloth.empty());
            for (GameObject* piece : menu->skins[i].cloth)
                EXPECT_EQ(piece->activeSelf(), static_cast<int>(i) == selected) << "outfit " << i << " " << piece->name;
        }
    }
}

TEST_F(MainMenuTest, TheButtonsSwitchTheScreens) {
    Open();
    GameObject* main = test::Harness::Find("MainScreen");
    // Lists the visible screens in a fixed order, separated by spaces. Comparing the whole string
    // therefore checks that the wanted screen shows and that the other two do not.
    auto shown = [] {
        std::string s;
        for (const char* name : {"MainScreen", "RewardPanel", "StorePanel"})
            if (GameObject* o = test::Harness::Find(name); o && o->activeInHierarchy())
                s += std::string(s.empty() ? "" : " ") + name;
        return s;
    };
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(shown(), "MainScreen");
    h.Click(CenterOf("StoreButton"));
    h.Step();
    EXPECT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kStoreScreen);
    EXPECT_EQ(shown(), "StorePanel");
    // Found by its path under StorePanel, so another object named Close elsewhere in the scene
    // cannot be picked by mistake.
    h.Click(test::Harness::Find("StorePanel")->transform()->Find("Board/Close")->gameObject()->GetComponent<RectTransform>()
                ->screenRect().center());
    h.Step();
    EXPECT_EQ(shown(), "MainScreen");
    h.Click(CenterOf("RewardButton"));
    h.Step();
    EXPECT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kRewardScreen);
    EXPECT_EQ(shown(), "RewardPanel");
}

TEST_F(MainMenuTest, TheSkyTurnsAtThreeTenthsOfItsPace) {
    Open();
    ASSERT_NE(menu->animation, nullptr);
    EXPECT_FLOAT_EQ((*menu->animation)["Sky"]->speed, 0.3f);
    // The clip turns a full circle in 60 s; at 0.3 that is 1.8 degrees a second.
    const float before = menu->animation->transform()->eulerAngles().y;
    h.StepSeconds(10);
    EXPECT_NEAR(menu->animation->transform()->eulerAngles().y - before, 18.0f, 0.5f);
}

TEST_F(MainMenuTest, WaitCallsItsActionOnceWhenTheTimeIsUp) {
    Open();
    int calls = 0;
    const float start = Time::time();
    float calledAt = -1;
    menu->Wait(0.5f, [&] {
        ++calls;
        calledAt = Time::time();
    });
    EXPECT_EQ(calls, 0);
    h.StepSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    // Runs well past the due time, so an action that repeated every half second would be counted
    // more than once.
    h.StepSeconds(2);
    EXPECT_EQ(calls, 1);
    // The action can run on a frame and not between two, so the time may be off by 1.5 / 30 = 0.05
    // s.
    EXPECT_NEAR(calledAt - start, 0.5f, 1.5f / 30);
}

TEST_F(MainMenuTest, PlayLoadsTheBattleWhileTheLoadingBarFollowsTheAssembly) {
    Open();
    GameObject* cover = test::Harness::Find("MainScreen")->transform()->Find("Loading")->gameObject();
    EXPECT_FALSE(cover->activeSelf());
    h.Click(CenterOf("PlayButton"));
    EXPECT_TRUE(cover->activeSelf());
    std::vector<float> fills;
    // The menu and its bar exist while scene 0 is active, so the fill is read before each step and
    // not after the switch. The limit of 100 readings ends the loop if the load does not finish.
    while (SceneManager::ActiveSceneIndex() == 0 && fills.size() < 100) {
        fills.push_back(menu->progress->fillAmount);
        // The cover takes a second press, so the load is not started over.
        if (fills.size() == 2) h.Click(CenterOf("PlayButton"));
        else h.Step();
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "main");
    // More than two readings prove that the second press took place while the load was still
    // running.
    EXPECT_GT(fills.size(), 2u);
    // A load started over would set the bar back and break the rising order.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), fills.front());
    EXPECT_LT(fills.back(), 1.0f);
}

TEST_F(MainMenuTest, TheBackKeyQuitsFromTheMenu) {
    Open();
    h.Step();
    EXPECT_FALSE(h.engine().quitRequested());
    h.Back();
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(MainMenuTest, TheBattlesBackKeyAndMenuButtonReturnToANewMenu) {
    for (bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "menu button");
        // Gives the new menu something to show: its Unmute switch appears only if it read the
        // stored state again.
        ProtectedPrefs::SetInt("Mute", 1);
        h.LoadScene("main");
        h.Step(2);
        if (backKey) {
            h.Back();
        } else {
            // The menu button sits on the lost level's screen; its binding is what is checked here.
            GameObject* button = test::Harness::Find("MenuButton");
            ASSERT_NE(button, nullptr);
            // Calls the handler directly, because the lost screen is not showing and a click at
            // the button's place would not test the binding.
            button->GetComponent<Button>()->onClick.Invoke();
        }
        h.Step();
        EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
        MainMenu* next = test::Harness::FindComponent<MainMenu>();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->unmute->activeSelf());
        // The second way back must start without the keys left by the first.
        ProtectedPrefs::DeleteAll();
    }
}

// Played from the menu: the mute switch, PLAY with its loading bar, the battle, Escape back to the menu.
TEST(MainMenuReplayTest, MuteThenPlayThenBackToAMutedMenu) {
    test::Harness h({.replayFile = test::TreeReplay("menu-play-back.jsonl")});
    h.Step(15);
    EXPECT_EQ(ProtectedPrefs::GetInt("Mute", -1), 1);
    MainMenu* first = test::Harness::FindComponent<MainMenu>();
    ASSERT_NE(first, nullptr);
    // Area 1 with a fill of 0.42 = 3 * 0.14 is place 4 of that area, so the replay starts from
    // stored level 8 + 4 = 12.
    EXPECT_EQ(first->map1->sprite, first->maps[1].mapSprite);
    EXPECT_FLOAT_EQ(first->levelProgress->fillAmount, 0.42f);
    h.Step(8);
    EXPECT_GT(first->progress->fillAmount, 0.0f);
    // Waits for the switch instead of counting frames, since the number of frames the load takes
    // is not what is tested.
    h.StepUntil([] { return SceneManager::ActiveSceneName() == "main"; }, 2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "main");
    h.PlayReplay();
    h.Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    // Fetched again because `first` belonged to the menu scene that the battle replaced.
    MainMenu* second = test::Harness::FindComponent<MainMenu>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->unmute->activeSelf());
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

}  // namespace
