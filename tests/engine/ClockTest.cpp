// SPDX-License-Identifier: MIT
// Dates: calendar arithmetic, ISO 8601 texts, the culture's long date and its parse, and the local
// clock running with the engine's game time.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/DateTimePrint.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

namespace {

// Checks date arithmetic, the reading and writing of ISO and long dates in several cultures, and
// the clock's link to game time. Expected dates are built from plain parts by a helper that
// unwraps the result, so an impossible date in a test stops it instead of being compared. Zone and
// culture come from environment variables set for a scope, and they must be in place before the
// clock is asked. Text that can't be read gives the minimum date, which the tests use as the sign
// of failure.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, ms).value();
}

TEST(DateTimeTest, CalendarArithmetic) {
    struct Case {
        DateTime from;
        double days;
        DateTime to;
    };
    // The last case adds 22 hours as a fraction of a day. 22.0 / 24 has no exact double, so the
    // equality holds only if AddDays rounds the result; 18:35 plus 22 hours is 16:35 on the next
    // day.
    for (const Case& c : {Case{At(2026, 12, 31, 23, 30), 1, At(2027, 1, 1, 23, 30)},
                          Case{At(2028, 2, 28), 1, At(2028, 2, 29)},  // leap year
                          Case{At(2027, 2, 28), 1, At(2027, 3, 1)},
                          Case{At(2100, 2, 28), 1, At(2100, 3, 1)},   // no leap day in 2100
                          Case{At(2000, 2, 28), 1, At(2000, 2, 29)},  // but in 2000
                          Case{At(2027, 1, 1), -1, At(2026, 12, 31)},
                          Case{At(2026, 12, 23, 18, 35), 22.0 / 24, At(2026, 12, 24, 16, 35)}}) {
        EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.ToIsoText() << " + " << c.days;
    }
    DateTime t = At(2026, 12, 23, 18, 35, 24, 123);
    EXPECT_EQ(t.AddHours(22), At(2026, 12, 24, 16, 35, 24, 123));
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 23);
    EXPECT_EQ(t.Hour(), 18);
    EXPECT_EQ(t.Minute(), 35);
    EXPECT_EQ(t.Second(), 24);
    EXPECT_EQ(t.Millisecond(), 123);
    // Days count from Sunday as 0, so the Monday that opens year 1 gives 1 further down.
    EXPECT_EQ(t.DayOfWeek(), 3);  // a Wednesday
    EXPECT_EQ(t.Date(), At(2026, 12, 23));
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());  // clamped, never wrapped
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue(), At(1, 1, 1));
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), 1);
    // Parts that form no date give an empty result; they are not carried over into the next month,
    // year or day.
    EXPECT_FALSE(DateTime::FromParts(2027, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2026, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
}

TEST(ClockTest, IsoTextsParseAndOffsetsBecomeLocalTime) {
    // The zone is fixed because texts with an offset are turned into local time, and the expected
    // values are Berlin's.
    test::ScopedEnv zone("TZ", "Europe/Berlin");
    test::ScopedEnv culture("LC_ALL", "en_GB.UTF-8");
    struct Case {
        const char* text;
        DateTime expected;
    };
    for (const Case& c : {
             // 18:35 UTC is 19:35 in winter, and the microseconds .123456 are cut to 123 ms. Two
             // cases on, 23:30 at -05:00 is 04:30 UTC, so 05:30 on the next day.
             Case{"2026-12-23T18:35:24.123456+00:00", At(2026, 12, 23, 19, 35, 24, 123)},  // winter: UTC+1
             Case{"2026-07-01T10:00:00Z", At(2026, 7, 1, 12)},                              // summer: UTC+2
             Case{"2026-12-23T23:30:00-05:00", At(2026, 12, 24, 5, 30)},                     // the next day here
             Case{"2026-12-23T18:35:24.123", At(2026, 12, 23, 18, 35, 24, 123)},            // no offset: local
             Case{"2026-12-23 18:35", At(2026, 12, 23, 18, 35)},
             Case{"2026-12-23", At(2026, 12, 23)},
             Case{"  2026-12-23T08:00:00  ", At(2026, 12, 23, 8)},
         }) {
        EXPECT_EQ(Clock::Parse(c.text), c.expected) << c.text;
    }
    // Among these are dates the calendar lacks, a valid text with more after it, and an address
    // whose dots could pass for a numeric date.
    for (const char* bad : {"", "GMT", "2026-13-01", "2026-02-30T10:00", "2026-12-23T25:00", "2026-12-23Tnoon",
                            "2026-12-23T10:00:00+00:00 and more", ":", "127.0.0.1", "{"}) {
        EXPECT_EQ(Clock::Parse(bad), DateTime::MinValue()) << bad;
    }
    auto t = At(2026, 12, 23, 18, 35, 24, 123);
    // The written text has no offset, so it reads back as local time without a shift, whatever the
    // zone.
    EXPECT_EQ(Clock::ParseIsoText(t.ToIsoText()), t);
    EXPECT_EQ(t.ToIsoText(), "2026-12-23T18:35:24.123");
}

TEST(ClockTest, LongDateInTheDeviceCultureAndItsParse) {
    struct Case {
        const char* culture;
        const char* longDate;
    };
    DateTime t = At(2026, 12, 23, 18, 35);
    // The French literal is split after its second escape because the c that follows is a hex
    // digit and would be taken into the escape.
    for (const Case& c : {Case{"en_GB.UTF-8", "Wednesday, 23 December 2026"},
                          Case{"de_DE.UTF-8", "Mittwoch, 23. Dezember 2026"},
                          Case{"fr_FR.UTF-8", "mercredi 23 d\xC3\xA9" "cembre 2026"}}) {
        test::ScopedEnv culture("LC_ALL", c.culture);
        EXPECT_EQ(Clock::LongDateText(t), c.longDate) << c.culture;
        // A long date has no time of day, so 18:35 is lost and midnight comes back.
        EXPECT_EQ(Clock::Parse(c.longDate), At(2026, 12, 23)) << c.culture;
        EXPECT_EQ(Clock::Parse(Clock::LongDateText(DateTime::MinValue())), DateTime::MinValue()) << c.culture;
        EXPECT_EQ(Clock::Parse(Clock::LongDateText(At(2028, 2, 29))), At(2028, 2, 29)) << c.culture;
    }
    {
        test::ScopedEnv culture("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(Clock::CultureName(), "de_DE");
        EXPECT_EQ(Clock::Parse("Wednesday, 23 December 2026"), DateTime::MinValue());  // another culture's text
        // The culture's short numeric form is read as well as its long one.
        EXPECT_EQ(Clock::Parse("23.12.2026"), At(2026, 12, 23));
    }
    {
        test::ScopedEnv all("LC_ALL", "");
        test::ScopedEnv time("LC_TIME", "en_GB.UTF-8");
        // LANG names a different culture on purpose, so the German long date below must be
        // refused.
        test::ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(Clock::CultureName(), "en_GB");  // LC_TIME decides dates before LANG
        EXPECT_EQ(Clock::Parse("Mittwoch, 23. Dezember 2026"), DateTime::MinValue());
        // 23 can't be a month, so only day-first order makes this a date.
        EXPECT_EQ(Clock::Parse("23/12/2026"), At(2026, 12, 23));
    }
    {
        test::ScopedEnv all("LC_ALL", "C");
        EXPECT_EQ(Clock::CultureName(), "en_US_POSIX");
        // Only the round trip is checked here; the wording of this culture's long date is left
        // open.
        EXPECT_EQ(Clock::Parse(Clock::LongDateText(t)), At(2026, 12, 23));
    }
}

// Some cultures' long dates take many bytes of UTF-8 (this Thai one 66): written whole, read back.
TEST(ClockTest, ALongDateOfManyBytesIsWrittenWholeAndReadsBack) {
    test::ScopedEnv culture("LC_ALL", "th_TH.UTF-8");
    // The year is the Gregorian 2026, not 2569 of the Buddhist calendar often used in Thai dates.
    const std::string thai = "วันพุธที่ 23 ธันวาคม ค.ศ. 2026";
    EXPECT_EQ(Clock::LongDateText(At(2026, 12, 23, 18, 35)), thai);
    EXPECT_EQ(Clock::Parse(thai), At(2026, 12, 23));
}

TEST(ClockTest, NowRunsWithTheEnginesGameTimeFromItsStart) {
    {
        // One second before midnight, so that the 30 frames below, 1/30 s each, carry the clock
        // exactly into the next day.
        test::Harness h({.clock = At(2026, 12, 23, 23, 59, 59)});
        h.Step();  // the first frame is time 0
        EXPECT_EQ(Clock::Now(), At(2026, 12, 23, 23, 59, 59));
        h.Step(30);
        EXPECT_EQ(Clock::Now(), At(2026, 12, 24));
    }
    // The harness of the block above is gone by here. This reading is the lower bound for the next
    // one, which starts with no clock option and so follows the machine's time.
    auto machine = Clock::Now();  // no engine: the machine's clock
    test::Harness h;
    EXPECT_GE(Clock::Now(), machine);
    // The 60 seconds leave room for a slow start of the engine.
    EXPECT_LT(Clock::Now(), machine.AddSeconds(60));
}

}  // namespace
