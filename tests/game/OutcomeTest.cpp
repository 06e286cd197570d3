// SPDX-License-Identifier: MIT
// The end of a battle: the won and lost screens, the stored progress, the analytics events, the
// gift outfit, the tap on the won screen, the rewarded video and the ways out of the battle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/ads/AdsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "game/battle/CameraFollow.h"
#include "game/battle/GameController.h"
#include "game/player/PlayerController.h"
#include "game/profile/GameSetup.h"
#include "game/profile/MediationManager.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/PlayerTemplates.h"
#include "game/player/Joystick.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"
#include "support/Settings.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioSystem::Find()->played()) n += p.clip == clip;
    return n;
}

Vector2 CentreOf(const GameObject* o) {
    Rect r = o->GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class OutcomeTest : public ::testing::Test {
protected:
    test::HarnessOptions options{.registerGameContent = true};
    std::unique_ptr<test::Harness> harness;
    GameController* gc = nullptr;

    test::Harness& h() { return *harness; }
    void Load(int storedLevel) {
        if (!harness) harness = std::make_unique<test::Harness>(options);
        ProtectedPrefs::SetInt("activityplay", storedLevel);
        h().LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        ASSERT_NE(gc, nullptr);
        h().Step();
    }
    // A level of one empty wave: the poll after the start button finds it cleared and wins.
    void Win() {
        auto& level = GameControllerProbe::Level(*gc);
        level.waves = {{"empty", Template{}, 0, 0.0f, Template{}}};
        level.timeBetwenWaves = 0;
        gc->StartLevel();
        ASSERT_TRUE(h().StepUntil([&] { return gc->gameState() == GameState::WIN; }, 1.5f));
    }
    void Lose() {
        gc->StartLevel();
        h().Step();
        test::Harness::FindComponent<PlayerController>()->Die();
        ASSERT_EQ(gc->gameState(), GameState::GAMEOVER);
    }
    // The battle scene after a button reloaded it, past its scene start.
    void FollowReload() {
        h().Step();
        gc = test::Harness::FindComponent<GameController>();
        ASSERT_NE(gc, nullptr);
        h().Step();
    }
    std::string Analytics() const { return ReadAll(harness->dataDir() / "analytics.jsonl"); }
    // What a kill now would leave, with the journal's header damaged: the values SQLite then reads.
    std::map<std::string, std::string> SavedPastADamagedJournal(const std::filesystem::path& scratch) {
        namespace fs = std::filesystem;
        harness->WaitForSave();
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
            if (fs::exists(harness->dataDir() / name)) fs::copy_file(harness->dataDir() / name, scratch / name);
        if (fs::exists(scratch / "prefs.sqlite-wal") && fs::file_size(scratch / "prefs.sqlite-wal") > 12) {
            std::fstream wal(scratch / "prefs.sqlite-wal", std::ios::in | std::ios::out | std::ios::binary);
            wal.seekp(12);
            wal.put('\x55');
        }
        std::map<std::string, std::string> saved;
        sqlite3* db = nullptr;
        sqlite3_open((scratch / "prefs.sqlite").c_str(), &db);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW)
            saved[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        sqlite3_finalize(q);
        sqlite3_close(db);
        return saved;
    }
    std::string SavedInt(const std::map<std::string, std::string>& saved, const char* key) {
        auto it = saved.find(ProtectedPrefs::StoredName(key));
        return it == saved.end() ? "none" : ProtectedPrefs::Decipher(it->second).value_or("unreadable");
    }
    int Balance() const { return ProfileManager::instance()->CoinsCount(); }
    GameObject* Won(const char* name) const { return gc->sceneData().nextGo->transform()->parent()->Find(name)->gameObject(); }
    engine::AdsSystem& Ads() const { return *engine::AdsSystem::Find(); }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = gc->sceneData().mainCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

// ---- Winning and losing

// A crash right after an outcome, with the journal then damaged, still keeps what the battle earned.
TEST_F(OutcomeTest, EachOutcomeIsCopiedIntoTheMainFileSoADamagedJournalCannotTakeItBack) {
    const auto scratch = test::MakeTempDir("outcome-kill");
    Load(2);
    ProfileManager::instance()->SetCoinsCount(120);
    Win();
    auto saved = SavedPastADamagedJournal(scratch);
    EXPECT_EQ(SavedInt(saved, "activityplay"), "3");
    EXPECT_EQ(SavedInt(saved, "mob.ads.activityHandler"), "120");
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    Load(4);
    ProfileManager::instance()->SetCoinsCount(135);
    Lose();
    saved = SavedPastADamagedJournal(scratch);
    EXPECT_EQ(SavedInt(saved, "activityplay"), "4");
    EXPECT_EQ(SavedInt(saved, "mob.ads.activityHandler"), "135");
    std::filesystem::remove_all(scratch);
}

TEST_F(OutcomeTest, WinningTheThirdLevelStoresTheFourthAndItsNextButtonPlaysIt) {
    Load(2);
    ProfileManager::instance()->SetCoinsCount(120);
    Win();
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", -1), 3);
    EXPECT_NE(Analytics().find(R"("status":"complete","progression":"level 3","score":120)"), std::string::npos);
    EXPECT_EQ(gc->sceneData().gameViewAnimator->GetFloat("State"), 2);
    GameObject* next = gc->sceneData().nextGo;
    h().StepSeconds(0.9f);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(gc->sceneData().nextBtn->interactable());
    h().StepSeconds(0.15f);
    ASSERT_TRUE(next->activeInHierarchy());
    EXPECT_TRUE(gc->sceneData().nextBtn->interactable());
    EXPECT_FALSE(gc->sceneData().giftGo->activeSelf());  // only the eighth level gives a gift
    h().Press({100, 300});  // the joystick is off on the won screen
    h().MoveTo({200, 300});
    EXPECT_EQ(gc->sceneData().joystick->direction, Vector2(0.0f));
    h().Release({200, 300});
    h().Click(CentreOf(next));
    FollowReload();
    EXPECT_EQ(gc->currentLevel(), 3);
    EXPECT_EQ(gc->gameState(), GameState::CREATING);
}

// A tap meant for a power-up in the second after the last kill must not skip the won screen: a
// press that went down before NEXT showed is not NEXT's, held over it or in the very frame it shows.
TEST_F(OutcomeTest, NextIgnoresAPressThatBeganBeforeItShowed) {
    Load(2);
    Win();
    GameObject* next = gc->sceneData().nextGo;
    const Vector2 at = CentreOf(next);
    h().Press(at);
    ASSERT_TRUE(h().StepUntil([&] { return next->activeSelf(); }, 1.1f));
    h().Release(at);
    h().Step();
    EXPECT_EQ(test::Harness::FindComponent<GameController>(), gc);
    // The controller's South button in the frame NEXT shows; pressed a frame later it plays on.
    Load(2);
    Win();
    next = gc->sceneData().nextGo;
    while (!next->activeSelf() && gc->gameState() == GameState::WIN) h().PadPress(PadButton::South);
    h().Step();
    ASSERT_EQ(test::Harness::FindComponent<GameController>(), gc) << "the press of the frame NEXT showed in";
    h().PadPress(PadButton::South);
    FollowReload();
    EXPECT_EQ(gc->currentLevel(), 3);
}

// The outcome buttons stand clear of the power-up bar, where a tap of the fight would land.
TEST_F(OutcomeTest, NoOutcomeButtonOverlapsThePowerupBar) {
    Load(2);
    Transform* hud = gc->sceneData().nextGo->transform()->root();
    Transform* bar = hud->Find("BattleView")->Find("PowerupBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->children().empty());
    for (const char* name : {"WonView/NextButton", "WonView/RewardButton", "LostView/RetryButton", "LostView/MenuButton"}) {
        Transform* button = hud->Find(name);
        ASSERT_NE(button, nullptr) << name;
        Rect b = button->gameObject()->GetComponent<RectTransform>()->screenRect();
        for (Transform* p : bar->children()) {
            Rect r = p->gameObject()->GetComponent<RectTransform>()->screenRect();
            bool apart = b.x + b.width <= r.x || r.x + r.width <= b.x || b.y + b.height <= r.y || r.y + r.height <= b.y;
            EXPECT_TRUE(apart) << name << " over " << p->gameObject()->name;
        }
    }
}

// The won screen counts what the battle earned: the coins collected, and those tapped after the win.
TEST_F(OutcomeTest, TheWonScreenShowsTheCoinsTheBattleEarned) {
    Load(3);
    ProfileManager::instance()->SetCoinsCount(200);
    Win();
    Text* earned = gc->sceneData().wonCoins;
    ASSERT_NE(earned, nullptr);
    h().Step();
    EXPECT_TRUE(earned->gameObject()->activeInHierarchy());
    EXPECT_EQ(earned->text, "+0 coins");
    ProfileManager::instance()->SetCoinsCount(Balance() + 7);
    EXPECT_EQ(earned->text, "+7 coins");
}

TEST_F(OutcomeTest, WinningTheLastLevelGoesOnWithTheRepeatingLevels) {
    Load(0);
    const int last = static_cast<int>(gc->sceneData().content->levels.size()) - 1;
    Load(last);
    Win();
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", -1), 40);
    EXPECT_NE(Analytics().find(R"("status":"complete","progression":"level 40")"), std::string::npos);
}

TEST_F(OutcomeTest, WinningTheEighthLevelGivesTheOutfitAtOnceAndShowsTheGiftAfterHalfASecond) {
    Load(7);
    ASSERT_NE(GameSetup::instance()->CurrentSkin(), GameSetup::kGiftSkin);
    Win();
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), GameSetup::kGiftSkin);
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activity6", 0), ProtectedPrefs::OwnedMarker());
    GameObject* gift = gc->sceneData().giftGo;
    h().StepSeconds(0.4f);
    EXPECT_FALSE(gift->activeSelf());
    h().StepSeconds(0.15f);
    EXPECT_TRUE(gift->activeInHierarchy());
    const std::string giftName = gc->sceneData().content->outfits[GameSetup::kGiftSkin].name;
    EXPECT_NE(gift->transform()->Find("GiftText")->gameObject()->GetComponent<Text>()->text.find(giftName),
              std::string::npos) << "the panel names the outfit it gives";
    EXPECT_FALSE(gc->sceneData().nextGo->activeSelf());
    h().StepSeconds(0.5f);
    EXPECT_TRUE(gc->sceneData().nextGo->activeSelf());
}

TEST_F(OutcomeTest, LosingTheFifthLevelKeepsItStoredAndRetryPlaysItAgain) {
    Load(4);
    ProfileManager::instance()->SetCoinsCount(33);
    Lose();
    EXPECT_EQ(gc->sceneData().gameViewAnimator->GetFloat("State"), 3);
    EXPECT_NE(Analytics().find(R"("status":"fail","progression":"level 5","score":33)"), std::string::npos);
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", -1), 4);
    GameObject* retry = gc->sceneData().retryGo;
    h().StepSeconds(0.9f);
    EXPECT_FALSE(retry->activeSelf());
    h().StepSeconds(0.15f);
    ASSERT_TRUE(retry->activeInHierarchy());
    EXPECT_TRUE(gc->sceneData().retryBtn->interactable());
    h().Click(CentreOf(retry));
    FollowReload();
    EXPECT_EQ(gc->currentLevel(), 4);
}

// A loss after the win shows the lost screen, but the next level is stored already.
TEST_F(OutcomeTest, DeathOnTheWonScreenShowsTheLostScreenAndKeepsTheProgress) {
    Load(2);
    Win();
    test::Harness::FindComponent<PlayerController>()->Die();
    EXPECT_EQ(gc->gameState(), GameState::GAMEOVER);
    EXPECT_EQ(gc->sceneData().gameViewAnimator->GetFloat("State"), 3);
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", -1), 3);
}

TEST_F(OutcomeTest, MenuButtonOfTheLostScreenLoadsTheMenu) {
    Load(4);
    Lose();
    h().StepSeconds(1.1f);
    h().Click(CentreOf(gc->sceneData().retryGo->transform()->parent()->Find("MenuButton")->gameObject()));
    h().Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
}

// The rig rises and closes in on the archer for the celebration, gliding there over frames.
TEST_F(OutcomeTest, CameraGlidesToTheCloseViewOfTheWin) {
    Load(5);
    auto* rig = test::Harness::FindComponent<CameraFollow>();
    Transform* cam = rig->camera->transform();
    gc->StartLevel();
    GameControllerProbe::SetWaveCountdown(*gc, 100);
    h().StepSeconds(3);
    const Vector3 archer = rig->camTarget->position();
    const Vector3 before = cam->position();
    ASSERT_NEAR(Math::Distance(before, rig->FollowGoal(archer, false)), 0, 0.05f);
    gc->CompleteLevel();
    h().Step();
    const Vector3 won = rig->FollowGoal(archer, true);
    const float after1 = Math::Distance(cam->position(), won);
    EXPECT_LT(after1, Math::Distance(before, won) - 0.01f);  // it moves toward the close view...
    EXPECT_GT(after1, 1.0f);                                  // ...without jumping there
    h().StepSeconds(3);
    EXPECT_NEAR(Math::Distance(cam->position(), won), 0, 0.05f);
}

// ---- The tap on the won screen

TEST_F(OutcomeTest, TapOnTheWonScreenCollectsTheCoinOrHealthPickupUnderThePress) {
    Load(5);
    Win();
    PlayerController* archer = test::Harness::FindComponent<PlayerController>();
    const Vector3 far = archer->transform()->position() + Vector3(6, 0, 6);  // beyond the win's pull
    Ref<GameObject> coin = Instantiate(Template{templates::kCoin}, far, Math::Identity());
    Ref<GameObject> other = Instantiate(Template{templates::kCoin}, far + Vector3(3, 0, 0), Math::Identity());
    Ref<GameObject> heal = Instantiate(Template{templates::kHealth}, far + Vector3(-3, 0, 0), Math::Identity());
    h().StepSeconds(3);  // the camera settles on the close view
    gc->CoinsAbserb(12);
    const int balance = Balance();
    const int pickups = Plays("Pickup");
    const float health = archer->health();
    // Pressed on one coin and dragged over the other: only the first is taken.
    h().Press(ScreenOf(coin->transform()->position() + Vector3(0, 0.5f, 0)));
    h().MoveTo(ScreenOf(other->transform()->position() + Vector3(0, 0.5f, 0)));
    h().Step(3);
    h().Release(ScreenOf(other->transform()->position()));
    EXPECT_FALSE(coin);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->destroyed());
    EXPECT_EQ(Balance(), balance + 1);
    EXPECT_EQ(gc->CoinsAbserb(), 12);
    EXPECT_EQ(Plays("Pickup"), pickups + 1);
    const int heals = Plays("Heal");
    h().Click(ScreenOf(heal->transform()->position() + Vector3(0, 0.5f, 0)));
    h().Step();
    EXPECT_FALSE(heal);
    EXPECT_EQ(Plays("Heal"), heals + 1);
    EXPECT_EQ(archer->health(), health);
    EXPECT_EQ(Balance(), balance + 1);
}

// ---- The rewarded video

TEST_F(OutcomeTest, GrantedVideoPaysTheBattlesCoinsOnceAndASecondPaysNothing) {
    Load(5);
    Win();
    gc->CoinsAbserb(12);
    ProfileManager::instance()->SetCoinsCount(50);
    h().StepSeconds(1.1f);
    h().Click(CentreOf(Won("RewardButton")));
    ASSERT_TRUE(Ads().showing());
    h().StepSeconds(Ads().settings().rewardedSeconds - 0.2f);
    EXPECT_EQ(Balance(), 50);  // not before the end
    ASSERT_TRUE(h().StepUntil([&] { return !Ads().showing(); }, 0.5f));
    EXPECT_EQ(Balance(), 62);
    EXPECT_EQ(gc->CoinsAbserb(), 0);
    EXPECT_EQ(gc->sceneData().coinsValue->text, "62");
    // The button shows it has been used: no second video to sit through for nothing.
    auto* reward = Won("RewardButton")->GetComponent<Button>();
    EXPECT_FALSE(reward->interactable());
    EXPECT_EQ(Won("RewardButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text, "COINS DOUBLED");
    gc->RequestReward();
    ASSERT_TRUE(h().StepUntil([&] { return !Ads().showing(); }, 10));
    EXPECT_EQ(Balance(), 62);
}

TEST_F(OutcomeTest, ClosingTheVideoEarlyPaysNothingAndGivesTheInputBack) {
    Load(5);
    Win();
    gc->CoinsAbserb(12);
    const int balance = Balance();
    gc->RequestReward();
    h().StepSeconds(1);
    GameObject* close = test::Harness::Find("CloseButton");
    ASSERT_NE(close, nullptr);
    h().Click(CentreOf(close));
    EXPECT_FALSE(Ads().showing());
    h().StepSeconds(6);
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(gc->CoinsAbserb(), 12);
    EXPECT_EQ(test::Harness::Find("HouseAd"), nullptr);
    // Nothing was paid: the offer stands.
    EXPECT_TRUE(Won("RewardButton")->GetComponent<Button>()->interactable());
    EXPECT_EQ(Won("RewardButton")->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text, "DOUBLE COINS");
    h().Back();
    h().Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);  // the back key reaches the battle again
}

// The advertisement has the screen: what lies under it cannot be tapped, and the back key closes
// it instead of leaving the battle.
TEST_F(OutcomeTest, WhileTheVideoShowsTheBattleGetsNoInput) {
    Load(5);
    Win();
    GameObject* coin = Instantiate(Template{templates::kCoin}, test::Harness::FindComponent<PlayerController>()
                                                                       ->transform()->position() + Vector3(6, 0, 6),
                                   Math::Identity());
    h().StepSeconds(3);
    gc->RequestReward();
    h().Click(ScreenOf(coin->transform()->position() + Vector3(0, 0.5f, 0)));
    EXPECT_FALSE(coin->destroyed());
    h().Back();
    h().Step();
    EXPECT_FALSE(Ads().showing());
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(OutcomeTest, WithNoVideoTheRewardButtonChangesNothing) {
    options.settingsFile = test::WriteSettings(test::MakeTempDir("outcome-settings"), {{"/ads/fillRate", "0"}});
    Load(5);
    Win();
    gc->CoinsAbserb(12);
    const int balance = Balance();
    gc->RequestReward();
    EXPECT_FALSE(Ads().showing());
    EXPECT_FALSE(MediationManager::instance()->pending());
    EXPECT_TRUE(h().LogContains("availability check returned false"));
    // A report arriving later still finds nothing to pay.
    Ads().ReportRewarded();
    h().StepSeconds(6);
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(gc->CoinsAbserb(), 12);
}

TEST_F(OutcomeTest, TwoRewardReportsForOneVideoPayOnce) {
    Load(5);
    Win();
    gc->CoinsAbserb(12);
    const int balance = Balance();
    gc->RequestReward();
    Ads().ReportRewarded();
    gc->CoinsAbserb(12);  // as if the coins came back: only a second payout could take them
    Ads().ReportRewarded();
    EXPECT_EQ(Balance(), balance + 12);
    EXPECT_EQ(gc->CoinsAbserb(), 12);
}

// The video goes on over the scene change; its reward reaches neither the gone battle nor the
// menu's fresh wrapper.
TEST_F(OutcomeTest, RewardAfterTheBattleIsGonePaysNothing) {
    Load(5);
    Win();
    gc->CoinsAbserb(12);
    const int balance = Balance();
    gc->RequestReward();
    SceneManager::LoadScene(0);
    h().Step();
    ASSERT_EQ(SceneManager::ActiveSceneIndex(), 0);
    ASSERT_TRUE(Ads().showing());
    ASSERT_NE(MediationManager::instance(), nullptr);
    EXPECT_FALSE(MediationManager::instance()->pending());
    ASSERT_TRUE(h().StepUntil([&] { return !Ads().showing(); }, 10));
    Ads().ReportRewarded();
    EXPECT_EQ(Balance(), balance);
}

// A video that ended without its reward leaves the payout pending; the next request replaces it.
TEST_F(OutcomeTest, ANewRequestReplacesAPayoutLeftPending) {
    Load(5);
    int first = 0, second = 0;
    MediationManager::instance()->ShowRewarded([&] { ++first; });
    Ads().CloseEarly();
    EXPECT_TRUE(MediationManager::instance()->pending());
    MediationManager::instance()->ShowRewarded([&] { ++second; });
    ASSERT_TRUE(h().StepUntil([&] { return !Ads().showing(); }, 10));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(MediationManager::instance()->pending());
}

}  // namespace
