// SPDX-License-Identifier: MIT
// Local notifications: channels and schedules kept in the data dir across runs, shown once when due
// (while running, at the next start, or from the command line), and failures that stay failures.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/Setup.h"
#include "engine/notifications/NotificationSystem.h"
#include "platform/notifications.h"
#include "support/DateTimePrint.h"
#include "support/FakeNotificationService.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// Runs the notification store through several engine runs on one data directory and checks what is
// kept, what is tried when due and what reaches the desktop. Each Harness stands for one run of
// the game with a clock of its own choosing; closing its scope ends the run, so the next one knows
// only what was saved. A channel has to be registered before a notification can be sent to it.
// Outcomes are read from trace lines and the log, since showing may finish some time after the
// frame in which a notification fell due.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::FromParts(y, mo, d, h, mi).value(); }

NotificationChannel Channel() {
    return {.id = "channel_id", .name = "Default Channel", .description = "Generic notifications",
            .importance = NotificationImportance::High};
}

LocalNotification Reminder(DateTime when) {
    return {.title = "Come back", .text = "Your reward waits", .fireTime = when, .largeIcon = "large_icon_1"};
}

// Counts trace lines that contain the text, not occurrences: each comparison adds 0 or 1.
int Count(test::Harness& h, std::string_view text) {
    int n = 0;
    for (auto& line : h.TraceLines()) n += line.find(text) != std::string::npos;
    return n;
}

class NotificationsTest : public testing::Test {
protected:
    // Runs after the test body, when the harnesses declared there are already gone, so nothing is
    // using the directory as it is removed.
    ~NotificationsTest() override { fs::remove_all(dir); }
    fs::path dir = test::MakeTempDir("notifications");
    // No desktop notification service here: showing fails at once, and says so.
    test::ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/arrowguard-test-bus"};
};

// Four runs share one directory: scheduling, the moment the first falls due, a start with the
// second overdue, and a last look at the emptied store.
TEST_F(NotificationsTest, ScheduledOnesOutliveTheGameAndAreTriedOnceWhenDue) {
    const DateTime start = At(2026, 12, 23, 18, 0);
    {
        test::Harness h({.dataDir = dir, .clock = start});
        EXPECT_EQ(Notifications::SendNotification(Reminder(start.AddHours(1)), "channel_id"), 0);  // no channel yet
        ASSERT_TRUE(Notifications::RegisterChannel(Channel()));
        // The refused call above used up no number, so the first accepted notification is #1. Zero
        // is kept for refusals.
        EXPECT_EQ(Notifications::SendNotification(Reminder(start.AddHours(22)), "channel_id"), 1);
        EXPECT_EQ(Notifications::SendNotification(Reminder(start.AddHours(23)), "channel_id"), 2);
        h.Step(30);
        EXPECT_EQ(Notifications::Scheduled().size(), 2u);
        EXPECT_EQ(Count(h, "notificationScheduled"), 2);
    }
    {
        // Starts one second before the first is due, so 30 frames reach the due time without
        // passing it and two more take it over.
        test::Harness h({.dataDir = dir, .clock = start.AddHours(22).AddSeconds(-1)});
        ASSERT_EQ(Notifications::Channels().size(), 1u);
        EXPECT_EQ(Notifications::Channels()[0].importance, NotificationImportance::High);
        auto kept = Notifications::Scheduled();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].notification.fireTime, start.AddHours(22));
        EXPECT_EQ(kept[0].notification.title, "Come back");
        EXPECT_EQ(kept[0].notification.largeIcon, "large_icon_1");
        EXPECT_EQ(kept[0].channel, "channel_id");
        h.Step(30);  // one second of play: still due in the future
        EXPECT_EQ(Notifications::Scheduled().size(), 2u);
        h.Step(2);
        EXPECT_EQ(Notifications::Scheduled().size(), 1u);
        // The entry leaves the schedule first and its failure is traced later, so this waits on
        // real time instead of counting frames.
        EXPECT_TRUE(h.StepUntilReal([&] { return Count(h, "notificationFailed") == 1; }));
        EXPECT_TRUE(h.LogContains("notifications: #1 \"Come back\" not shown"));
        h.Step(30);
        EXPECT_EQ(Count(h, "notificationFailed"), 1);  // tried once, never again
    }
    {
        // Three days on, the second one, due after 23 hours, has long passed. It is tried now and
        // not dropped.
        test::Harness h({.dataDir = dir, .clock = start.AddDays(3)});  // overdue at the next start
        h.Step();
        EXPECT_TRUE(Notifications::Scheduled().empty());
        EXPECT_TRUE(h.StepUntilReal([&] { return Count(h, "notificationFailed") == 1; }));
    }
    test::Harness h({.dataDir = dir});
    EXPECT_TRUE(Notifications::Scheduled().empty());
}

TEST_F(NotificationsTest, TheCommandLineDeliveryTakesOnlyTheDueOnes) {
    const DateTime start = At(2026, 12, 23, 18, 0);
    {
        test::Harness h({.dataDir = dir, .clock = start});
        Notifications::RegisterChannel(Channel());
        Notifications::SendNotification(Reminder(start.AddHours(22)), "channel_id");
        Notifications::SendNotification(Reminder(start.AddHours(46)), "channel_id");
    }
    // The time falls between the two due times, 22 and 46 hours, so only #1 may be touched.
    test::Harness h({.installSystems = false, .dataDir = dir, .clock = start.AddHours(30)});
    EXPECT_EQ(engine::DeliverDueNotifications(h.engine()), 0);  // tried, but nothing shows here
    EXPECT_TRUE(h.LogContains("notifications: #1 \"Come back\" not shown"));
    EXPECT_FALSE(h.LogContains("#2"));
    // The result counts what was shown, not what was tried, so it is 0 both times. The repeat
    // shows that #2 stays untouched on a second delivery too.
    EXPECT_EQ(engine::DeliverDueNotifications(h.engine()), 0);
    EXPECT_FALSE(h.LogContains("#2"));
}

TEST_F(NotificationsTest, ADueOneIsShownThroughTheDesktopsNotificationService) {
    // Comes before the harness so that the service is already there when the engine starts, and
    // outlasts it.
    test::FakeNotificationService service;
    if (!service.running()) GTEST_SKIP() << "no dbus-daemon here to run a notification service on";
    const DateTime start = At(2026, 12, 23, 18, 0);
    test::Harness h({.dataDir = dir, .clock = start});
    Notifications::RegisterChannel(Channel());
    Notifications::SendNotification(Reminder(start.AddSeconds(2)), "channel_id");
    auto quiet = Channel();
    quiet.id = "quiet";
    quiet.importance = NotificationImportance::Low;
    Notifications::RegisterChannel(quiet);
    Notifications::SendNotification({.title = "Quiet", .fireTime = start.AddSeconds(2)}, "quiet");
    h.Step(30);
    // One second has been played and both are due after two, so nothing may have arrived.
    EXPECT_TRUE(service.Shown().empty());
    ASSERT_TRUE(h.StepUntilReal([&] { return Count(h, "notificationShown") == 2; }));
    auto shown = service.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].appName, "Arrowguard");
    EXPECT_EQ(shown[0].summary, "Come back");
    EXPECT_EQ(shown[0].body, "Your reward waits");
    // Desktop urgency runs from 0, low, through 1, normal, to 2, critical. High importance is sent
    // as normal and not as critical.
    EXPECT_EQ(shown[0].urgency, 1);  // normal
    // The icon's bare name has been turned into the path of a real file. The quiet one was given
    // no icon and sends an empty string.
    EXPECT_TRUE(shown[0].icon.ends_with("icons/large_icon_1.png")) << shown[0].icon;
    EXPECT_TRUE(fs::exists(shown[0].icon));
    EXPECT_EQ(shown[1].summary, "Quiet");
    EXPECT_EQ(shown[1].urgency, 0);  // low
    EXPECT_TRUE(shown[1].icon.empty());
    EXPECT_TRUE(h.LogContains("notifications: shown #1 \"Come back\""));
    h.Step(60);
    EXPECT_EQ(service.Shown().size(), 2u);  // once each
}

// The name labels the test, the library is what the system is told to load, and the last field is
// text expected in the log.
struct LibraryCase {
    const char* name;
    const char* library;
    const char* why;
};

// GoogleTest finds this by its signature and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

class NotificationsWithoutLibraryTest : public NotificationsTest, public testing::WithParamInterface<LibraryCase> {};

// libnotify is opened when a reminder is first shown: where it cannot be, the reminder is not shown,
// one line says why, and the game goes on; the command line's delivery says the same.
TEST_P(NotificationsWithoutLibraryTest, TheReminderIsNotShownAndTheLogSaysWhy) {
    const LibraryCase& c = GetParam();
    const std::string why = std::string("not shown: ") + c.library + " cannot be loaded: ";
    const DateTime start = At(2026, 12, 23, 18, 0);
    {
        // The usual systems are left out so that the test can add a NotificationSystem built with
        // the library name under test.
        test::Harness h({.installSystems = false, .dataDir = dir, .clock = start});
        h.engine().AddSystem(std::make_unique<engine::NotificationSystem>(h.engine(), c.library));
        ASSERT_TRUE(Notifications::RegisterChannel(Channel()));
        Notifications::SendNotification(Reminder(start.AddSeconds(1)), "channel_id");
        // Not due during this run; it stays behind for the command-line delivery below.
        Notifications::SendNotification(Reminder(start.AddHours(30)), "channel_id");
        EXPECT_TRUE(h.StepUntilReal([&] { return Count(h, "notificationFailed") == 1; }));
        EXPECT_TRUE(h.LogContains("notifications: #1 \"Come back\" " + why)) << why;
        EXPECT_TRUE(h.LogContains(c.why));
        h.Step(60);
        EXPECT_EQ(Count(h, "notificationFailed"), 1);
        EXPECT_EQ(Notifications::Scheduled().size(), 1u);
    }
    test::Harness h({.installSystems = false, .dataDir = dir, .clock = start.AddDays(2)});
    // Built on its own and never added to the engine, as delivery needs no running game. Two days
    // on, the 30-hour reminder is overdue.
    engine::NotificationSystem notifications(h.engine(), c.library);
    EXPECT_EQ(notifications.DeliverDueNow(), 0);
    EXPECT_TRUE(h.LogContains("notifications: #2 \"Come back\" " + why));
}

// The two cases fail at different stages: the first library cannot be opened at all, while the
// maths library opens but has no notify_ functions to look up. The lambda turns the case's name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationsWithoutLibraryTest,
    testing::Values(LibraryCase{"Absent", "libarrowguard-absent.so.4", "cannot open shared object file"},
                    LibraryCase{"NotTheNotifier", "libm.so.6", "undefined symbol: notify_"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(NotificationsTest, BadChannelsAndNotificationsAreRefusedAndADamagedFileIsSetAside) {
    {
        test::Harness h({.dataDir = dir});
        // Each refused call here and below has a single fault, such as an empty id, an empty name,
        // an unknown channel or an empty title, so the refusal can be put down to that one.
        EXPECT_FALSE(Notifications::RegisterChannel({.id = "", .name = "x"}));
        EXPECT_FALSE(Notifications::RegisterChannel({.id = "x", .name = ""}));
        ASSERT_TRUE(Notifications::RegisterChannel(Channel()));
        auto renamed = Channel();
        renamed.name = "Reminders";
        ASSERT_TRUE(Notifications::RegisterChannel(renamed));  // registering again updates
        ASSERT_EQ(Notifications::Channels().size(), 1u);
        EXPECT_EQ(Notifications::Channels()[0].name, "Reminders");
        EXPECT_EQ(Notifications::SendNotification(Reminder(At(2030, 1, 1)), "other"), 0);
        EXPECT_EQ(Notifications::SendNotification({.title = "", .fireTime = At(2030, 1, 1)}, "channel_id"), 0);
        EXPECT_TRUE(Notifications::Scheduled().empty());
    }
    // JSON cut off in the middle. The unnamed stream closes at the end of the statement, so the
    // text is on disk before the next harness reads it.
    std::ofstream(dir / "notifications.json") << "{\"channels\": [ {\"id\": 3";
    test::Harness h({.dataDir = dir});
    EXPECT_TRUE(Notifications::Channels().empty());
    // The damaged file is kept under another name and not overwritten, while the run starts with
    // an empty store.
    EXPECT_TRUE(fs::exists(dir / "notifications.json.damaged"));
    EXPECT_TRUE(h.LogContains("notifications.json is damaged"));
    ASSERT_TRUE(Notifications::RegisterChannel(Channel()));  // and the store works again
}

}  // namespace
