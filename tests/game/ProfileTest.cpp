// SPDX-License-Identifier: MIT
// The player profile: SecureInt, the balance and its announcements, the upgrade factors and outfit,
// mute, and the two singletons across scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cmath>
#include <limits>

#include "game/profile/GameSetup.h"
#include "game/profile/MediationManager.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/ProfileObjects.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// A coin label: subscribes when created, as the menu's and the battle's do.
class CoinListener : public Component {
public:
    // Every balance announced since this label subscribed, in order of arrival. A label made later
    // starts empty and does not get the earlier values.
    std::vector<int> got;

protected:
    // Awake goes through ProfileManager::instance(), so the profile services must already exist
    // when a label is created; LoadProfileScene keeps that order.
    void Awake() override { ProfileManager::instance()->CoinsUpdate.Subscribe(this, &CoinListener::OnCoins); }

private:
    void OnCoins(int v) { got.push_back(v); }
};

// Counts matching lines, not matches: a line that holds the text twice adds 1. A file that cannot
// be opened yields no lines and gives 0.
int CountLines(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

// Counts objects that carry a T, so two of them on one object count once. Objects already marked
// destroyed may still be in the engine's list and are passed over.
template <class T>
int CountLive() {
    int n = 0;
    for (auto& o : engine::Engine::Current().objects())
        if (!o->destroyed() && o->GetComponent<T>()) ++n;
    return n;
}

// Each test gets a fresh harness, and can write to the store before it calls LoadProfileScene to
// decide what the services find there.
class ProfileTest : public ::testing::Test {
protected:
    // Loads the scene without stepping a frame. Start has not run on return, so a test can look at
    // the state before and after the first Step. The services come before the label because the
    // label's Awake subscribes to one of them.
    void LoadProfileScene() {
        h.LoadScene([this] {
            AddProfileServices();
            listener = GameObject::Create("label")->AddComponent<CoinListener>();
        });
    }
    // Reads the trace, so it also counts writes that leave the value unchanged, and those a test
    // makes itself through ProtectedPrefs.
    int BalanceWrites() {
        int n = 0;
        for (auto& line : h.TraceLines())
            n += line.find("\"prefsSet\"") != std::string::npos &&
                 line.find("\"key\":\"mob.ads.activityHandler\"") != std::string::npos;
        return n;
    }
    test::Harness h;
    // Belongs to the scene's label object; null until LoadProfileScene has run.
    CoinListener* listener = nullptr;
};

TEST(SecureIntTest, KeepsNoPlainValueAndReadsBackEveryInteger) {
    test::Harness h;
    EXPECT_EQ(SecureInt().GetValue(), 0);
    int plainFields = 0, sameOffsets = 0;
    SecureInt previous(120);
    for (int i = 0; i < 1000; ++i) {
        SecureInt s(120);
        EXPECT_EQ(s.GetValue(), 120);
        EXPECT_GE(s.offset, -9999);
        EXPECT_LE(s.offset, 9998);
        // Either field may equal 120 by chance. The offset has 19998 possible values, so with even
        // draws it is 120 about 0.05 times in 1000 rounds.
        plainFields += s.value == 120 || s.offset == 120;
        // Compares each offset with the one drawn just before it, so a generator that repeats
        // itself would push this count towards 1000.
        sameOffsets += s.offset == previous.offset;
        previous = s;
    }
    // One coincidence is allowed in each count; a limit of 0 would make the test fail now and then
    // on honest random draws.
    EXPECT_LE(plainFields, 1);
    EXPECT_LE(sameOffsets, 1);
    // The offset is drawn from [-9999, 9999): enough draws reach both ends, never 9999.
    int lowest = 0, highest = 0;
    // With even draws, one given end is missed in all 300000 rounds with a chance of about e^-15,
    // less than one in a million. Fewer rounds would make the two exact checks below unreliable.
    for (int i = 0; i < 300000; ++i) {
        SecureInt s(7);
        lowest = std::min(lowest, s.offset);
        highest = std::max(highest, s.offset);
    }
    EXPECT_EQ(lowest, -9999);
    EXPECT_EQ(highest, 9998);
    // The limits of int are included because shifting them by an offset could leave the range; the
    // number read back must still be exact.
    for (int v : {0, -1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_EQ(SecureInt(v).GetValue(), v);
        EXPECT_EQ(SecureInt(v).ToString(), std::to_string(v));
    }
}

// A missing balance is stored as 0 once, before the first frame.
TEST_F(ProfileTest, AFirstRunStoresAndAnnouncesABalanceOfZero) {
    LoadProfileScene();
    EXPECT_FALSE(ProtectedPrefs::HasKey("mob.ads.activityHandler"));
    h.Step();
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 0);
    ASSERT_TRUE(ProtectedPrefs::HasKey("mob.ads.activityHandler"));
    EXPECT_EQ(ProtectedPrefs::TryGetInt("mob.ads.activityHandler"), 0);
    EXPECT_EQ(listener->got, std::vector<int>{0});
    EXPECT_EQ(BalanceWrites(), 1);
    // A second frame must not write the balance again: storing the missing value belongs to the
    // start, not to each update.
    h.Step();
    EXPECT_EQ(BalanceWrites(), 1);
    EXPECT_FALSE(ProfileManager::instance()->Mute());
    GameSetup& setup = *GameSetup::instance();
    for (float f : {setup.HealFactor(), setup.BombFactor(), setup.IcebowFactor(), setup.FirebowFactor(),
                    setup.FreezFactor(), setup.ExploreFactor()})
        EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(setup.CurrentSkin(), 0);
}

TEST_F(ProfileTest, TheStoredBalanceIsLoadedBeforeTheFirstFrameAndAnnouncedNotRewritten) {
    // Stored before the scene is loaded, so that Start finds it. This is the single write counted
    // at the end.
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 345);
    LoadProfileScene();
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 0);  // not before Start
    h.Step();
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 345);
    EXPECT_EQ(listener->got, std::vector<int>{345});
    EXPECT_EQ(BalanceWrites(), 1);  // the test's own
}

// A balance that fails to decipher shows 0 but stays in the store until the balance really changes.
TEST_F(ProfileTest, AnUnreadableStoredBalanceIsShownAsZeroAndNotWrittenBackAtStart) {
    const std::string name = ProtectedPrefs::StoredName("mob.ads.activityHandler");
    const std::string stored = "written with another key: not a value of ours";
    // Goes past ProtectedPrefs, so the text is not enciphered. The trace names this write "test"
    // and not by the game key, which is why BalanceWrites still expects 0 below.
    Prefs().SetString(name, stored, "test");
    LoadProfileScene();
    h.Step();
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), 0);
    EXPECT_EQ(listener->got, std::vector<int>{0});
    // Showing 0 must not cost the player the stored text: a write of that 0 at the start would
    // have replaced it.
    EXPECT_EQ(Prefs().GetString(name), stored);
    EXPECT_EQ(BalanceWrites(), 0);
    EXPECT_TRUE(h.LogContains("the stored coin balance cannot be read"));
    ProfileManager::instance()->SetCoinsCount(5);  // a real change replaces it
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler"), 5);
}

TEST_F(ProfileTest, EverySetOfTheBalanceStoresAndAnnouncesAlsoAnUnchangedValue) {
    LoadProfileScene();
    h.Step();
    // Created after the first frame, when the 0 has already been announced, so this label hears
    // just the two values set below.
    auto* second = GameObject::Create("second label")->AddComponent<CoinListener>();
    ProfileManager& profile = *ProfileManager::instance();
    const int writesBefore = BalanceWrites();
    profile.SetCoinsCount(120);
    profile.SetCoinsCount(120);
    EXPECT_EQ(profile.CoinsCount(), 120);
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler"), 120);
    EXPECT_EQ(listener->got, (std::vector<int>{0, 120, 120}));
    EXPECT_EQ(second->got, (std::vector<int>{120, 120}));
    EXPECT_EQ(BalanceWrites(), writesBefore + 2);
    // The step lets the destruction finish before the next announcement, so the balance is then
    // set with a former subscriber gone. The pointer second must not be used from here on.
    Destroy(second->gameObject());
    h.Step();
    profile.SetCoinsCount(-5);  // unbounded: the store checks what the balance covers
    EXPECT_EQ(profile.CoinsCount(), -5);
    EXPECT_EQ(listener->got.back(), -5);
}

// Coins won are added to the balance, stored and announced; a sum past the largest balance stops there.
TEST_F(ProfileTest, AddedCoinsAreStoredAndAnnouncedAndStopAtTheLargestBalance) {
    LoadProfileScene();
    h.Step();
    ProfileManager& profile = *ProfileManager::instance();
    profile.SetCoinsCount(40);
    profile.AddCoins(7);
    EXPECT_EQ(profile.CoinsCount(), 47);
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler"), 47);
    EXPECT_EQ(listener->got.back(), 47);
    // The largest int is 2147483647, so the balance is now 2147483646 and adding 5 would pass the
    // limit by 4. The sum has to stop at the limit and not wrap to a negative balance.
    profile.SetCoinsCount(std::numeric_limits<int>::max() - 1);
    profile.AddCoins(5);
    EXPECT_EQ(profile.CoinsCount(), std::numeric_limits<int>::max());
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler"), std::numeric_limits<int>::max());
}

// Stored factors load as stored, also outside [1, 2]; only what no setter can write (NaN, the
// infinities, an unreadable entry) loads as 1. Setting a factor clamps it.
TEST_F(ProfileTest, FactorsLoadAsStoredAndAreClampedWhenSetAndNaNIsRefused) {
    ProtectedPrefs::SetFloat("hfactor", 1.4f);
    ProtectedPrefs::SetFloat("bfactor", 3.5f);
    ProtectedPrefs::SetFloat("ibfactor", 0.2f);
    // These three strings are enciphered properly and so can be deciphered; it is their content
    // that gives no usable factor.
    ProtectedPrefs::SetString("fbfactor", "unreadable");
    ProtectedPrefs::SetString("ffactor", "NaN");
    ProtectedPrefs::SetString("efactor", "-Infinity");
    ProtectedPrefs::SetInt("mob.ads.activity", 3);
    ProtectedPrefs::SetInt("outfitnumbering", 2);  // the numbers of today's outfit list
    LoadProfileScene();
    GameSetup& setup = *GameSetup::instance();
    EXPECT_EQ(setup.HealFactor(), 1.4f);
    EXPECT_EQ(setup.BombFactor(), 3.5f);
    EXPECT_EQ(setup.IcebowFactor(), 0.2f);
    EXPECT_EQ(setup.FirebowFactor(), 1.0f);
    EXPECT_EQ(setup.FreezFactor(), 1.0f);
    EXPECT_EQ(setup.ExploreFactor(), 1.0f);
    EXPECT_EQ(setup.CurrentSkin(), 3);
    // NaN compares false with both bounds, so a plain clamp could let it through. The setter has
    // to leave the value and the stored text as they were.
    setup.SetHealFactor(NAN);
    EXPECT_EQ(setup.HealFactor(), 1.4f);
    EXPECT_EQ(ProtectedPrefs::GetString("hfactor"), "1.4");

    // Ties a setter and its getter to the store key they must use, so that one loop checks all six
    // and a factor wired to another's key shows up.
    struct Factor {
        void (GameSetup::*set)(float);
        float (GameSetup::*get)() const;
        const char* key;
    };
    const Factor factors[] = {{&GameSetup::SetHealFactor, &GameSetup::HealFactor, "hfactor"},
                              {&GameSetup::SetBombFactor, &GameSetup::BombFactor, "bfactor"},
                              {&GameSetup::SetIcebowFactor, &GameSetup::IcebowFactor, "ibfactor"},
                              {&GameSetup::SetFirebowFactor, &GameSetup::FirebowFactor, "fbfactor"},
                              {&GameSetup::SetFreezFactor, &GameSetup::FreezFactor, "ffactor"},
                              {&GameSetup::SetExploreFactor, &GameSetup::ExploreFactor, "efactor"}};
    // Pairs of given and kept value: above the range, below it and inside it. The inside pair
    // comes last and leaves 1.2 behind for the text check after the loop.
    const std::pair<float, float> sets[] = {{2.2f, 2.0f}, {0.5f, 1.0f}, {1.2f, 1.2f}};
    for (const Factor& f : factors) {
        for (auto [given, kept] : sets) {
            (setup.*f.set)(given);
            EXPECT_EQ((setup.*f.get)(), kept) << f.key;
            // The default of -1 lies outside [1, 2], so a missing entry cannot pass for a kept
            // value.
            EXPECT_EQ(ProtectedPrefs::GetFloat(f.key, -1), kept) << f.key;
        }
        EXPECT_EQ(ProtectedPrefs::GetString(f.key), "1.2") << f.key;
    }
    setup.SetCurrentSkin(42);  // no range check
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activity"), 42);
}

TEST_F(ProfileTest, UnlockGiftSelectsAndOwnsOutfitSixOnce) {
    LoadProfileScene();
    GameSetup& setup = *GameSetup::instance();
    setup.SetCurrentSkin(2);
    setup.UnlockGift();
    EXPECT_EQ(setup.CurrentSkin(), 6);
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activity"), 6);
    // Owning an outfit is a separate entry from wearing it: the outfit's number is appended to the
    // key, and the value is the marker from the settings.
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activity6"), ProtectedPrefs::OwnedMarker());
    // A snapshot of all stored names and values; the second gift must leave every one of them the
    // same.
    auto entries = Prefs().Entries();
    setup.UnlockGift();
    EXPECT_EQ(Prefs().Entries(), entries);
    EXPECT_EQ(setup.CurrentSkin(), 6);
}

TEST_F(ProfileTest, MuteSetsTheListenerVolumeAtOnceAndIsNotStored) {
    LoadProfileScene();
    ProfileManager& profile = *ProfileManager::instance();
    profile.SetMute(true);
    EXPECT_TRUE(profile.Mute());
    // No frame is stepped in between, so the volume has to change inside SetMute itself.
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    profile.SetMute(false);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(ProtectedPrefs::HasKey("Mute"));
}

// The battle scene of the game itself, loaded again and again in one run.
TEST(ProfileSceneTest, CopiesInAReloadedSceneDestroyThemselvesAndTheServicesStartOnce) {
    test::Harness h({.registerGameContent = true});
    h.LoadScene("main");
    h.Step();
    ProfileManager* profile = ProfileManager::instance();
    GameSetup* setup = GameSetup::instance();
    ASSERT_TRUE(profile && setup);
    profile->SetCoinsCount(50);
    setup->SetHealFactor(1.4f);
    ProtectedPrefs::SetFloat("hfactor", 1.8f);  // behind the profile's back: a copy must not load it

    // Covers a reload of the same scene, a change to another one and the way back; a copy of a
    // service could appear in each.
    for (const char* scene : {"main", "menu", "main"}) {
        SceneManager::LoadScene(scene);
        // Gives the load and the copies' destruction some frames to finish before anything is
        // counted.
        h.Step(3);
        EXPECT_EQ(ProfileManager::instance(), profile) << scene;
        EXPECT_EQ(GameSetup::instance(), setup) << scene;
        EXPECT_EQ(CountLive<ProfileManager>(), 1) << scene;
        EXPECT_EQ(CountLive<GameSetup>(), 1) << scene;
        EXPECT_EQ(CountLive<AudiosManager>(), 1) << scene;
        // The audio manager is not compared with a pointer from before the loop; it is enough that
        // the instance is the one live component.
        EXPECT_EQ(AudiosManager::instance(), test::Harness::FindComponent<AudiosManager>()) << scene;
    }
    EXPECT_EQ(profile->CoinsCount(), 50);
    // A value of 1.8 here would mean that a copy had read the store and passed its factor on.
    EXPECT_EQ(setup->HealFactor(), 1.4f);
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler"), 50);
    // The scene was loaded four times in this run, yet analytics and the social service may each
    // start just once.
    EXPECT_EQ(CountLines(h.dataDir() / "analytics.jsonl", "\"initialize\""), 1);
    int socialStarts = 0;
    for (auto& line : h.TraceLines()) socialStarts += line.find("\"socialInit\"") != std::string::npos;
    EXPECT_EQ(socialStarts, 1);
}

TEST(ProfileSceneTest, AFirstHeadlessRunOfTheBattleSceneStartsAnalyticsAndStoresOnlyTheBalanceAndOutfitNumbering) {
    {
        // The inner block ends this harness, and its engine with it, before the next one is made
        // below.
        test::Harness h({.registerGameContent = true});
        h.LoadScene("main");
        h.Step(2);
        std::vector<std::string> writes;
        for (auto& line : h.TraceLines())
            if (line.find("\"prefsSet\"") != std::string::npos) writes.push_back(line);
        // Stops here on any other count, since the two lines below index into the list. The trace
        // is in order of writing, so the outfit numbering has to be stored before the balance.
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_NE(writes[0].find("\"key\":\"outfitnumbering\""), std::string::npos) << writes[0];
        EXPECT_NE(writes[1].find("\"key\":\"mob.ads.activityHandler\""), std::string::npos) << writes[1];
        EXPECT_TRUE(fs::exists(h.dataDir() / "analytics.jsonl"));
        EXPECT_TRUE(h.LogContains("social: app activated"));
    }
    // The next game starts with no services: none points at a component of the game before.
    test::Harness next;
    // The new harness has loaded no scene, so a non-null instance could only be a leftover from
    // the previous engine.
    EXPECT_EQ(ProfileManager::instance(), nullptr);
    EXPECT_EQ(GameSetup::instance(), nullptr);
    EXPECT_EQ(AudiosManager::instance(), nullptr);
    EXPECT_EQ(MediationManager::instance(), nullptr);
}

}  // namespace
