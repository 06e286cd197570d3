// SPDX-License-Identifier: MIT
// The menu's daily reward against a world-time service of the test's own: which day of the ladder is
// offered, what a claim pays and stores, the reminder it schedules, and answers that offer nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/http/HttpSystem.h"
#include "game/menu/MainMenu.h"
#include "game/menu/WorldTimeAnswer.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/animation.h"
#include "platform/notifications.h"
#include "platform/ui.h"
#include "support/DateTimePrint.h"
#include "support/FakeNotificationService.h"
#include "support/GameProcess.h"
#include "support/Harness.h"
#include "support/LoadedLibraries.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/Settings.h"

namespace {

namespace fs = std::filesystem;

// The balance under this key is written straight to the save by Store; Coins() reads it back
// through the running game's profile.
const char* const kCoinsKey = "mob.ads.activityHandler";

// The parts must form a real date, since value() is taken without a check. Left-out hours and
// minutes give midnight, which is also how a stored long date reads back.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::FromParts(y, mo, d, h, mi).value(); }

// What the player is offered, before and after the answer.
struct Stored {
    // Null leaves the key out of the save altogether, as for a player who has not claimed yet.
    const char* playinfo = nullptr;
    std::optional<int> activity;
    // Above zero, so that adding and overwriting differ: a first claim of 10 must end at 15, not
    // 10.
    int coins = 5;
};

// Runs the menu as successive starts of the game on one save directory. A test writes the save
// with Store, sets the service's reply with Serve, then calls Visit, which sends the request, and
// Answer, which waits for it. Store wipes the directory, so a test that follows a player over
// several days calls it once and then repeats Serve and Visit.
class DailyRewardTest : public testing::Test {
protected:
    // The game ends before its directory is removed. This body runs ahead of the members' own
    // destructors, so the server and the environment settings are still in place while the game
    // shuts down.
    ~DailyRewardTest() override {
        h.reset();
        fs::remove_all(dir);
    }

    // A fresh save holding `s`: no channel, no reminder.
    void Store(const Stored& s) {
        // A game left from an earlier case in the same test must be gone before its save is
        // deleted under it.
        h.reset();
        fs::remove_all(dir);
        fs::create_directories(dir / "run");
        // A short-lived harness on the same directory writes the save. It ends with this function,
        // so Visit's harness opens the directory alone.
        test::Harness prefs({.dataDir = dir});
        if (s.playinfo) ProtectedPrefs::SetString("playinfo", s.playinfo);
        if (s.activity) ProtectedPrefs::SetInt("activity", *s.activity);
        ProtectedPrefs::SetInt(kCoinsKey, s.coins);
    }
    // Takes effect for requests made afterwards, so it has to come before the Visit that should
    // receive it.
    void Serve(const std::string& dateTime) { server.SetReply({.body = test::WorldTimeAnswer(dateTime)}); }

    // A new start of the game on the same save, at the device's local time `device`; the menu's
    // first frame runs and sends the time check.
    void Visit(DateTime device = At(2026, 12, 23, 11), std::string url = {}) {
        // The old game is ended first: assigning from make_unique alone would build the new
        // harness while the old one still lived on the same save.
        h.reset();
        h = std::make_unique<test::Harness>(test::HarnessOptions{.registerGameContent = true,
                                                                 .worldTimeUrl = url.empty() ? server.Url() : url,
                                                                 .dataDir = dir,
                                                                 .clock = device});
        // The old menu pointer dangles after the reset above, so it is looked up again in the
        // newly loaded scene.
        h->LoadScene("menu");
        menu = test::Harness::FindComponent<MainMenu>();
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_NE(menu, nullptr);
        h->Step();
    }
    // Steps until the check's answer has reached the menu.
    void Answer() {
        // The reply travels over a real socket, so the wait is in real time, not game time. A
        // failed request also brings the pending count to zero, which lets the failure cases use
        // this too.
        ASSERT_TRUE(h->StepUntilReal([] { return engine::HttpSystem::Find()->pending() == 0; }));
        h->Step();
    }
    void VisitAndAnswer(DateTime device = At(2026, 12, 23, 11)) {
        Visit(device);
        Answer();
        // Longer than the fifth of a second the menu waits between the answer and opening the
        // panel.
        h->StepSeconds(0.3f);
    }

    // What the reward panel says about today's reward.
    static std::string Status() {
        // Works with the panel closed as well; the cases that offer nothing read the text that
        // way.
        return test::Harness::Find("RewardPanel")->transform()->Find("Board/Status")->gameObject()->GetComponent<Text>()->text;
    }
    // Both the animator's screen number and the panel object have to agree, so a panel that is
    // only half switched over does not count as shown.
    bool PanelShown() const {
        return menu->menuAnimator->GetInteger("Menu") == MainMenu::kRewardScreen &&
               test::Harness::Find("RewardPanel")->activeInHierarchy();
    }
    // One mark a day: "v" ticked, ">" takeable now, "." neither.
    std::string Ladder() const {
        // After two claimed days with the third on offer this reads "vv>..". A day both ticked and
        // takeable gives "?", which no expected ladder contains, so that contradiction fails the
        // comparison.
        std::string marks;
        for (const MainMenu::DaySetting& d : menu->giftDays) {
            const bool ticked = d.checker->interactable(), takeable = d.takeReward->interactable();
            marks += ticked && takeable ? "?" : ticked ? "v" : takeable ? ">" : ".";
        }
        return marks;
    }
    // `day` counts from zero, so 0 is DAY 1, and it must lie within giftDays. The tap goes to the
    // button's place on the screen, so it does only what a player's tap would do there, also when
    // the button is grey or hidden.
    void ClickTake(int day) {
        const Button* take = menu->giftDays[static_cast<size_t>(day)].takeReward;
        h->Click(take->gameObject()->GetComponent<RectTransform>()->screenRect().center());
    }
    void OpenPanelByHand() {
        h->Click(test::Harness::Find("RewardButton")->GetComponent<RectTransform>()->screenRect().center());
        h->Step();
    }
    // Asks the running game's profile, so a game has to be up.
    static int Coins() { return ProfileManager::instance()->CoinsCount(); }

    // These come before the server and the harness so that they are set first and restored last. A
    // test may put its own ScopedEnv on top for a while.
    test::ScopedEnv zone{"TZ", "Europe/London"};
    test::ScopedEnv culture{"LC_ALL", "en_GB.UTF-8"};
    test::LocalHttpServer server{{.body = test::WorldTimeAnswer("2026-12-23T10:15:00.123456+00:00")}};
    fs::path dir = test::MakeTempDir("daily");
    std::unique_ptr<test::Harness> h;
    // Owned by the scene inside `h`; stale from each h.reset() until Visit finds the new one.
    MainMenu* menu = nullptr;
};

TEST_F(DailyRewardTest, AFirstVisitOffersDayOneAFifthOfASecondAfterTheAnswer) {
    Store({});
    Visit();
    // Blanking the labels first proves that the texts checked below are written when the answer
    // arrives, not left over from the scene.
    for (const MainMenu::DaySetting& d : menu->giftDays) d.rewardInfo->text = d.dayInfo->text = "";
    Answer();
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /api/timezone/Europe/London HTTP/1.1"});
    // London is on UTC in December, so the hour stays 10:15. Of the fraction .123456 the
    // milliseconds are expected.
    EXPECT_EQ(menu->today, At(2026, 12, 23, 10, 15).AddSeconds(0.123));
    EXPECT_FALSE(PanelShown());
    // The two steps bracket the delay: still closed after about 0.15 s, open after about 0.25 s.
    h->StepSeconds(0.15f);
    EXPECT_FALSE(PanelShown());
    h->StepSeconds(0.1f);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Ladder(), ">....");
    const char* const days[] = {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "DAY 5"};
    const char* const rewards[] = {"+10", "+20", "+30", "+40", "+50"};
    ASSERT_EQ(menu->giftDays.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->giftDays[i].dayInfo->text, days[i]);
        EXPECT_EQ(menu->giftDays[i].rewardInfo->text, rewards[i]);
    }
    // The channel exists as soon as a reward is offered, before any claim.
    const auto channels = Notifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "channel_id");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, NotificationImportance::High);
    EXPECT_FALSE(channels[0].canShowBadge || channels[0].enableLights || channels[0].enableVibration);
}

TEST_F(DailyRewardTest, AClaimPaysOnceStoresTheDayAndSchedulesTheReminderTwentyTwoHoursAhead) {
    Store({.coins = 5});
    // The device's clock is set apart from the service's 10:15 on purpose: the stored date follows
    // the service, while the reminder counts from the device's 11:40.
    VisitAndAnswer(At(2026, 12, 23, 11, 40));
    ASSERT_TRUE(PanelShown());
    ClickTake(0);
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(menu->coinsCount->text, "15");
    EXPECT_EQ(ProtectedPrefs::GetInt("activity", -1), 1);
    EXPECT_EQ(ProtectedPrefs::GetString("playinfo", ""), "Wednesday, 23 December 2026");
    EXPECT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kMainScreen);
    EXPECT_EQ(Ladder(), "v....");
    // The panel closes at once: the main screen says when the next one comes, and so does the panel.
    GameObject* notice = test::Harness::Find("Notice");
    ASSERT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text, "Next reward tomorrow");
    EXPECT_EQ(Status(), "Next reward tomorrow");
    const auto reminders = Notifications::Scheduled();
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].channel, "channel_id");
    EXPECT_EQ(reminders[0].notification.title, "Zombies are coming!");
    EXPECT_EQ(reminders[0].notification.text, "We need your help archer warrior! Take your daily reward!");
    EXPECT_EQ(reminders[0].notification.largeIcon, "large_icon_1");
    // 22 hours from the device's time of the claim: 11:40 on the 23rd gives 09:40 on the 24th,
    // plus the little game time that ran before the tap. That remainder is why the next check asks
    // for later than 09:40.
    EXPECT_EQ(reminders[0].notification.fireTime, Clock::Now().AddHours(22));
    EXPECT_GT(reminders[0].notification.fireTime, At(2026, 12, 24, 9, 40));

    // A second tap, by the reopened panel or by the button's binding, pays nothing more.
    OpenPanelByHand();
    // Both the day just claimed and the one after it are tapped, so neither a repeat nor an early
    // claim may pay.
    ClickTake(0);
    ClickTake(1);
    // Calling Claim directly goes past the greyed button, so the refusal has to come from the menu
    // itself.
    menu->Claim();
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(ProtectedPrefs::GetInt("activity", -1), 1);
    EXPECT_EQ(Notifications::Scheduled().size(), 1u);

    // Later the same day: nothing is offered.
    VisitAndAnswer(At(2026, 12, 23, 20));
    // `gifted` is what tells a day already claimed from one on offer; the ladder cases check the
    // same flag.
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(menu->gifted);
    menu->Claim();
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(Notifications::Channels().size(), 1u);
}

struct VisitCase {
    const char* name;
    Stored stored;
    const char* service;  // the service's date-time
    DateTime device;
    // Also gives the expected `gifted`: an empty ladder means today's reward was already taken.
    const char* ladder;   // "": no panel
    const char* status = "Today's reward is ready";
};

constexpr const char* kTaken = "Next reward tomorrow";
constexpr const char* kRestarted = "A day was missed: back to day 1";

TEST_F(DailyRewardTest, TheServicesDateDecidesWhichDayOfTheLadderIsOffered) {
    const DateTime morning = At(2026, 12, 23, 9);
    // A stored activity of n with yesterday's date ticks n days and offers the next: 2 gives
    // "vv>..". After 5 the ladder wraps to day 1. Dates that are today's offer nothing, and those
    // that are older, in the future or unreadable go back to day 1, but only a readable missed day
    // shows the restart message.
    const VisitCase cases[] = {
        {"never taken", {}, "2026-12-23T10:15:00+00:00", morning, ">...."},
        {"yesterday, day 1", {"Tuesday, 22 December 2026", 1}, "2026-12-23T10:15:00+00:00", morning, "v>..."},
        {"yesterday, day 4", {"Tuesday, 22 December 2026", 4}, "2026-12-23T00:00:01+00:00", morning, "vvvv>"},
        {"yesterday, day 5 ends the ladder", {"Tuesday, 22 December 2026", 5}, "2026-12-23T23:59:59+00:00", morning,
         ">...."},
        {"yesterday across the year", {"Thursday, 31 December 2026", 2}, "2027-01-01T08:00:00+00:00", morning, "vv>.."},
        {"today", {"Wednesday, 23 December 2026", 2}, "2026-12-23T23:00:00+00:00", morning, "", kTaken},
        {"two days ago", {"Monday, 21 December 2026", 3}, "2026-12-23T10:15:00+00:00", morning, ">....", kRestarted},
        {"a month ago on the same weekday", {"Wednesday, 25 November 2026", 2}, "2026-12-23T10:15:00+00:00", morning,
         ">....", kRestarted},
        {"a year ago yesterday", {"Tuesday, 22 December 2025", 2}, "2026-12-23T10:15:00+00:00", morning, ">....",
         kRestarted},
        {"a date from the future", {"Thursday, 24 December 2026", 2}, "2026-12-23T10:15:00+00:00", morning, ">...."},
        {"a day without activity", {"Tuesday, 22 December 2026", std::nullopt}, "2026-12-23T10:15:00+00:00", morning,
         ">...."},
        {"written in another culture", {"Dienstag, 22. Dezember 2026", 2}, "2026-12-23T10:15:00+00:00", morning,
         ">...."},
        // 00:30 in London: the device's date is the one that counts.
        {"an offset turned into local time", {"Tuesday, 22 December 2026", 1}, "2026-12-22T23:30:00-01:00", morning,
         "v>..."},
        {"device clock a day ahead, taken today", {"Wednesday, 23 December 2026", 1}, "2026-12-23T10:15:00+00:00",
         At(2026, 12, 24, 9), "", kTaken},
        {"device clock a day ahead, taken yesterday", {"Tuesday, 22 December 2026", 1}, "2026-12-23T10:15:00+00:00",
         At(2026, 12, 24, 9), "v>..."},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        Serve(c.service);
        VisitAndAnswer(c.device);
        // Without a panel the ladder is taken as empty, so a case expecting a ladder fails when
        // nothing opens, and the other way round.
        EXPECT_EQ(PanelShown() ? Ladder() : "", c.ladder);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(menu->gifted, std::string(c.ladder).empty());
        EXPECT_EQ(Notifications::Channels().size(), 1u);
        // An offer alone pays nothing; the balance moves on a claim.
        EXPECT_EQ(Coins(), c.stored.coins);
    }
}

TEST_F(DailyRewardTest, TheLadderClimbsDayByDayAndStartsAgainAfterTheFifth) {
    // Starting at zero lets the balance be compared directly with the running sum in `paid`.
    Store({.coins = 0});
    const char* const days[] = {"2026-12-20", "2026-12-21", "2026-12-22", "2026-12-23", "2026-12-24", "2026-12-25"};
    const char* const ladders[] = {">....", "v>...", "vv>..", "vvv>.", "vvvv>", ">...."};
    int paid = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(days[i]);
        // Each visit three hours earlier in the day, before the previous reminder is due.
        Serve(std::string(days[i]) + "T12:00:00+00:00");
        // Visits fall 21 hours apart: 20:00 on the 20th, 17:00 on the 21st, down to 05:00 on the
        // 25th. A reminder set on the 20th is due at 18:00 on the 21st, an hour after the next
        // visit.
        VisitAndAnswer(At(2026, 12, 20 + i, 20 - 3 * i));
        ASSERT_TRUE(PanelShown());
        EXPECT_EQ(Ladder(), ladders[i]);
        // Read before the tap, so the claim cannot change which day the checks below refer to.
        const int day = menu->dayCount;
        paid += menu->giftDays[static_cast<size_t>(day)].rewardCount;
        ClickTake(day);
        EXPECT_EQ(Coins(), paid);
        EXPECT_EQ(ProtectedPrefs::GetInt("activity", -1), day + 1);
        // Yesterday's reminder is not due yet and stays beside today's.
        const auto reminders = Notifications::Scheduled();
        // From the second visit on there are two: yesterday's, still an hour from due, and
        // today's. The one from two days back is past its time and no longer listed, so the count
        // does not grow to three.
        ASSERT_EQ(reminders.size(), i == 0 ? 1u : 2u);
        EXPECT_EQ(reminders.back().notification.fireTime, Clock::Now().AddHours(22));
    }
    EXPECT_EQ(paid, 10 + 20 + 30 + 40 + 50 + 10);
    // A missed day starts it again.
    Serve("2026-12-27T12:00:00+00:00");
    // The last claim was on the 25th, so the 26th is the missed day.
    VisitAndAnswer(At(2026, 12, 27, 12));
    EXPECT_EQ(Ladder(), ">....");
}

// The game is closed; a user's timer runs the delivery, which shows the reminder once it is due.
TEST_F(DailyRewardTest, TheReminderIsDeliveredFromTheCommandLineOnceItIsDue) {
    // The service has to be running before the first delivery, since it records what the game's
    // process sends it.
    test::FakeNotificationService service;
    if (!service.running()) GTEST_SKIP() << "no dbus-daemon here to run a notification service on";
    Store({});
    VisitAndAnswer(At(2026, 12, 23, 11));
    ClickTake(0);
    // Closes the game so that the separate delivery process has the save to itself.
    h.reset();
    const fs::path run = dir / "run";
    auto deliver = [&](const char* clock) {
        return test::RunGame(run, {"--deliver-notifications", "--data-dir", dir.string(), "--clock", clock}).status;
    };
    // The claim came a few frames after 11:00, so the reminder is due just after 09:00: this run
    // is slightly early, and the one at 09:01 is the first that may show it.
    EXPECT_EQ(deliver("2026-12-24T09:00"), 0);
    EXPECT_TRUE(service.Shown().empty());
    EXPECT_EQ(deliver("2026-12-24T09:01"), 0);
    // A later run must not show the same reminder again; the single entry checked below covers all
    // three runs.
    EXPECT_EQ(deliver("2026-12-24T12:00"), 0);
    const auto shown = service.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Zombies are coming!");
    EXPECT_EQ(shown[0].body, "We need your help archer warrior! Take your daily reward!");
    EXPECT_TRUE(shown[0].icon.ends_with("large_icon_1.png")) << shown[0].icon;
}

struct CultureCase {
    const char* variable;  // which setting of the environment names the culture
    const char* culture;
    const char* longDate;
};

TEST_F(DailyRewardTest, TheDateOfTheLastRewardIsWrittenAndReadInTheDevicesCulture) {
    const CultureCase cases[] = {{"LANG", "en_GB.UTF-8", "Wednesday, 23 December 2026"},
                                 {"LC_TIME", "de_DE.UTF-8", "Mittwoch, 23. Dezember 2026"},
                                 {"LANG", "de_DE.UTF-8", "Mittwoch, 23. Dezember 2026"}};
    // The fixture sets LC_ALL, which outranks LC_TIME and LANG, so it is overridden here to let
    // the variable under test decide.
    test::ScopedEnv all("LC_ALL", "");
    for (const CultureCase& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.culture);
        // LC_TIME outranks LANG, so the variable not under test is overridden as well; otherwise
        // the machine's own setting could pick the culture.
        test::ScopedEnv other(std::string(c.variable) == "LANG" ? "LC_TIME" : "LANG", "");
        test::ScopedEnv named(c.variable, c.culture);
        Store({});
        Serve("2026-12-23T12:00:00+00:00");
        VisitAndAnswer();
        ClickTake(0);
        EXPECT_EQ(ProtectedPrefs::GetString("playinfo", ""), c.longDate);
        Serve("2026-12-24T12:00:00+00:00");
        VisitAndAnswer(At(2026, 12, 24, 12));
        // The long date carries no time of day, so the noon claim reads back as midnight.
        EXPECT_EQ(menu->lastGiftDateTime, At(2026, 12, 23));
        EXPECT_EQ(Ladder(), "v>...");
    }
}

TEST_F(DailyRewardTest, ADateThatNoLongerReadsAfterALanguageChangeCountsAsNeverTaken) {
    {
        // Only the claim runs in German. At the end of this block the fixture's British culture
        // returns, and the next visit finds a German date it cannot read.
        test::ScopedEnv german("LC_ALL", "de_DE.UTF-8");
        Store({});
        Serve("2026-12-22T12:00:00+00:00");
        VisitAndAnswer(At(2026, 12, 22, 12));
        ClickTake(0);
    }
    Serve("2026-12-23T12:00:00+00:00");
    VisitAndAnswer();
    EXPECT_EQ(menu->lastGiftDateTime, DateTime::MinValue());
    EXPECT_TRUE(h->LogContains("daily reward: the date of the last reward does not read in this culture"));
    // The stored activity is still 1, but without a readable date it does not count: otherwise
    // this would be "v>...".
    EXPECT_EQ(Ladder(), ">....");
}

// The culture's date forms load their library (ICU): a returning player's first frame does without
// it, and the check's answer reads the stored date as it always did.
TEST_F(DailyRewardTest, AReturningPlayersFirstFrameLeavesTheDateModuleUnloadedUntilTheAnswer) {
    // The check needs a process that has not loaded the library yet, and an earlier test may have
    // done so.
    if (test::LibraryLoaded("libarrowguard-dates")) GTEST_SKIP() << "an earlier test in this process loaded it";
    Store({.playinfo = "Tuesday, 22 December 2026", .activity = 2});
    // Visit and Answer are called apart here so that the loaded libraries can be checked between
    // the first frame and the answer.
    Visit();
    EXPECT_FALSE(test::LibraryLoaded("libarrowguard-dates"));
    EXPECT_FALSE(test::LibraryLoaded("libicui18n"));
    Answer();
    h->StepSeconds(0.3f);
    EXPECT_TRUE(test::LibraryLoaded("libarrowguard-dates"));
    EXPECT_EQ(menu->lastGiftDateTime, At(2026, 12, 22));
    EXPECT_EQ(Ladder(), "vv>..");
}

// Without the date module (or the ICU it needs) the culture's forms are unavailable: the game says
// so in one line and writes the reward's date as an ISO date, which reads back, so the ladder goes
// on from day to day.
TEST_F(DailyRewardTest, WithoutTheDateModuleTheRewardsDateIsWrittenAsAnIsoDateAndTheLadderGoesOn) {
    test::ScopedEnv german("LC_ALL", "de_DE.UTF-8");
    const fs::path alone = dir / "alone";  // the game's binary with no module beside it
    fs::create_directories(alone);
    std::error_code linked;
    // The error-code form reports failure without throwing, for example when the directories are
    // on different file systems; then the binary is copied instead.
    fs::create_hard_link(fs::path(ARROWGUARD_BIN_DIR) / "arrowguard", alone / "arrowguard", linked);
    if (linked) fs::copy_file(fs::path(ARROWGUARD_BIN_DIR) / "arrowguard", alone / "arrowguard");
    const fs::path settings = test::WriteSettings(alone, {{"/worldTime/url", "\"" + server.Url() + "\""}});
    // Each call is a whole run in its own process: the autoplay bot takes the offered reward, and
    // both runs share one save directory.
    auto play = [&](const std::string& dateTime) {
        Serve(dateTime);
        return test::RunGame(alone, {"--headless", "--autoplay", "--await-web", "--seed", "1", "--frames", "400",
                                     "--settings", settings.string(), "--data-dir", (dir / "save").string()},
                             alone / "arrowguard");
    };
    test::ProcessResult first = play("2026-12-23T10:15:00+00:00");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("dates: the date module is missing"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("the culture's own date forms are unavailable"), std::string::npos) << first.err;
    {
        // The block closes this harness before the second run opens the same save.
        test::Harness save({.dataDir = dir / "save"});
        EXPECT_EQ(ProtectedPrefs::GetString("playinfo", ""), "2026-12-23");
        EXPECT_EQ(ProtectedPrefs::GetInt("activity", 0), 1);
    }
    test::ProcessResult second = play("2026-12-24T10:15:00+00:00");
    ASSERT_EQ(second.status, 0) << second.err;
    // The first run's ISO date has to read back although the culture is German; if it did not, the
    // ladder would restart and the activity below would be 1 instead of 2.
    EXPECT_EQ(second.err.find("does not read in this culture"), std::string::npos) << second.err;
    test::Harness save({.dataDir = dir / "save"});
    EXPECT_EQ(ProtectedPrefs::GetString("playinfo", ""), "2026-12-24");
    EXPECT_EQ(ProtectedPrefs::GetInt("activity", 0), 2);
}

struct FailureCase {
    const char* name;
    test::HttpReply reply;
    // Points the game at a local port where nobody listens, so `reply` plays no part in that case.
    bool closedPort = false;
};

// Nothing is offered and nothing changes: no panel, no channel, the balance and the stored days as
// they were, and no claim however it is asked for.
TEST_F(DailyRewardTest, NoUsableAnswerOffersNothingAndChangesNothing) {
    const std::string valid = test::WorldTimeAnswer("2026-12-23T10:15:00+00:00");
    // The error answer carries a valid body, so its status alone must rule it out. Cutting the
    // valid body just before the date leaves its eleven quotes with nothing after the last one.
    const FailureCase cases[] = {
        {"no connection", {}, true},
        {"an error answer", {.status = 500, .body = valid}},
        {"not found", {.status = 404, .body = "{\"error\":\"unknown location\"}"}},
        {"fewer than twelve parts", {.body = "{\"datetime\":\"2026-12-23T10:15:00+00:00\"}"}},
        {"eleven quotes, an empty twelfth part", {.body = valid.substr(0, valid.find("2026"))}},
        {"no date in the twelfth part", {.body = test::WorldTimeAnswer("soon")}},
        {"an empty answer", {.body = ""}},
        {"a page of the captive portal", {.body = "<html><body>Sign in to the hotel network</body></html>"}},
        {"ten megabytes", {.mode = test::HttpReply::Mode::Huge}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With yesterday's date and activity 2, a usable answer would offer day 3, so each case
        // starts from a save where a reward really is at stake.
        Store({.playinfo = "Tuesday, 22 December 2026", .activity = 2, .coins = 5});
        server.SetReply(c.reply);
        Visit(At(2026, 12, 23, 11), c.closedPort ? "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()) : "");
        Answer();
        // Well past the opening delay, so a panel that was merely late would be caught.
        h->StepSeconds(0.5f);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(Ladder(), ".....");
        OpenPanelByHand();
        // Every TAKE is grey, and the panel says why.
        EXPECT_EQ(Status(), "A connection is needed to claim");
        // Index 2 is day 3, the very button a usable answer would have made takeable.
        ClickTake(2);
        menu->Claim();
        EXPECT_EQ(Coins(), 5);
        EXPECT_EQ(ProtectedPrefs::GetInt("activity", -1), 2);
        EXPECT_EQ(ProtectedPrefs::GetString("playinfo", ""), "Tuesday, 22 December 2026");
        EXPECT_TRUE(Notifications::Channels().empty());
        EXPECT_TRUE(Notifications::Scheduled().empty());
    }
}

TEST_F(DailyRewardTest, WhileTheServiceIsSilentTheMenuPlaysOnAndNoTapPays) {
    server.SetReply({.mode = test::HttpReply::Mode::Silent});
    Store({.coins = 5});
    Visit();
    const std::int64_t first = h->engine().frame();
    // A second of real time: frames keep coming while the request waits.
    h->StepUntilReal([] { return false; }, 1.0f);
    EXPECT_GT(h->engine().frame() - first, 30);
    // The request must still be open, or the checks below would test a finished one.
    EXPECT_EQ(engine::HttpSystem::Find()->pending(), 1u);
    OpenPanelByHand();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Status(), "Checking today's date\u2026");
    ClickTake(0);
    menu->Claim();
    EXPECT_EQ(Coins(), 5);
    // Store wrote no date, so the key could only come from a claim.
    EXPECT_FALSE(ProtectedPrefs::HasKey("playinfo"));
    EXPECT_TRUE(Notifications::Scheduled().empty());
}

// The check gives up after worldTime.timeoutMs of the settings, not after the built-in 10 s.
TEST_F(DailyRewardTest, ASilentServiceIsGivenUpAfterTheSettingsTimeout) {
    server.SetReply({.mode = test::HttpReply::Mode::Silent});
    Store({});
    // Written after Store, which empties the directory and creates "run" anew.
    const fs::path settings = test::WriteSettings(
        dir / "run", {{"/worldTime/url", "\"" + server.Url() + "\""}, {"/worldTime/timeoutMs", "300"}});
    // A harness of its own instead of Visit, because the address and the timeout must both come
    // from the settings file.
    test::Harness game({.registerGameContent = true, .settingsFile = settings, .dataDir = dir});
    game.LoadScene("menu");
    game.Step();
    // The limit of 5 s lies between the 0.3 s set here and the built-in 10 s, so falling back to
    // the built-in value would fail the wait.
    ASSERT_TRUE(game.StepUntilReal([] { return engine::HttpSystem::Find()->pending() == 0; }, 5));
    EXPECT_TRUE(game.LogContains("http: GET " + server.Url() + " failed"));
    game.StepSeconds(0.5f);
    menu = test::Harness::FindComponent<MainMenu>();
    EXPECT_EQ(menu->menuAnimator->GetInteger("Menu"), MainMenu::kMainScreen);
    EXPECT_TRUE(Notifications::Channels().empty());
}

struct AnswerCase {
    const char* name;
    std::string answer;
    DateTime today;
};

TEST(WorldTimeAnswerTest, TheTwelfthPartAtDoubleQuotesIsTheDate) {
    // This test does not use the fixture, so it sets the zone and culture its dates depend on
    // itself.
    test::ScopedEnv zone("TZ", "Europe/London");
    test::ScopedEnv culture("LC_ALL", "en_GB.UTF-8");
    const DateTime noon = At(2026, 12, 23, 12);
    // Holds the parts 0 to 10 and ends on the eleventh quote, so whatever is appended starts the
    // twelfth part.
    const std::string eleven = R"(0"1"2"3"4"5"6"7"8"9"10")";
    // In the "eleven parts" case the date is itself the eleventh, one place too early. The case
    // with a zero inside gives its length explicitly, or the string would end at the zero; the
    // date in front of it must not be accepted on its own.
    const AnswerCase cases[] = {
        {"the service's answer", test::WorldTimeAnswer("2026-12-23T12:00:00.000000+00:00"), noon},
        {"exactly twelve parts", eleven + "2026-12-23T12:00:00", noon},
        {"more parts after it", eleven + "2026-12-23T12:00:00\"later\"2027-01-01", noon},
        {"a long date of the culture", eleven + "Wednesday, 23 December 2026", At(2026, 12, 23)},
        {"eleven parts", R"(0"1"2"3"4"5"6"7"8"9"2026-12-23T12:00:00)", DateTime::MinValue()},
        {"an empty twelfth part", eleven + "\"", DateTime::MinValue()},
        {"no quotes", "2026-12-23T12:00:00", DateTime::MinValue()},
        {"nothing", "", DateTime::MinValue()},
        {"a zero inside", eleven + std::string("2026-12-23\0T12", 13), DateTime::MinValue()},
        {"only quotes", std::string(40, '"'), DateTime::MinValue()},
    };
    // DateTime::MinValue() stands for an answer without a usable date.
    for (const AnswerCase& c : cases) EXPECT_EQ(WorldTimeAnswer::Today(c.answer), c.today) << c.name;
}

}  // namespace
