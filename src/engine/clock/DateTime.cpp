// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/clock/Civil.h"
#include "platform/clock.h"

namespace engine {

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years start in March here, so the leap day comes last and January and February count to the
    // year before.
    std::int64_t y = year - (month <= 2);
    // Rounds down for negative years too: -1 belongs to era -1, where plain division would give 0.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // Days since March 1, without a table: April 1 gives (153 + 2) / 5 = 31.
    std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverts DaysFromCivil, with the same March-based years and 400-year eras of 146097 days.
CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t doe = days - era * 146097;
    // Takes out the leap days before dividing by 365. Day 1460 is the February 29 that ends year
    // 3: (1460 - 1) / 365 is 3, while 1460 / 365 would be 4.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

// Month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace engine

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
const std::int64_t kEpochDay = engine::DaysFromCivil(1, 1, 1);  // 0001-01-01, days from 1970
// The last millisecond of 9999-12-31: one day past its start, less one.
const std::int64_t kMaxMs = (engine::DaysFromCivil(9999, 12, 31) - kEpochDay + 1) * kMsPerDay - 1;

// Relies on ms not being negative, since division rounds toward zero; FromMilliseconds clamps for
// that reason.
engine::CivilDate Civil(std::int64_t ms) { return engine::CivilFromDays(ms / kMsPerDay + kEpochDay); }
int MsOfDay(std::int64_t ms) { return static_cast<int>(ms % kMsPerDay); }

}  // namespace

DateTime DateTime::MaxValue() { return DateTime(kMaxMs); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The month is checked before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > engine::DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    std::int64_t days = engine::DaysFromCivil(year, month, day) - kEpochDay;
    return DateTime(days * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
}

DateTime DateTime::FromMilliseconds(std::int64_t milliseconds) {
    return DateTime(std::clamp<std::int64_t>(milliseconds, 0, kMaxMs));
}

int DateTime::Year() const { return Civil(ms_).year; }
int DateTime::Month() const { return Civil(ms_).month; }
int DateTime::Day() const { return Civil(ms_).day; }
int DateTime::Hour() const { return MsOfDay(ms_) / 3'600'000; }
// With 3,723,004 ms since midnight this is 62 % 60 = 2, and the whole time reads 01:02:03.004.
int DateTime::Minute() const { return MsOfDay(ms_) / 60'000 % 60; }
int DateTime::Second() const { return MsOfDay(ms_) / 1000 % 60; }
int DateTime::Millisecond() const { return MsOfDay(ms_) % 1000; }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((ms_ / kMsPerDay + 1) % 7); }
DateTime DateTime::Date() const { return DateTime(ms_ - MsOfDay(ms_)); }

DateTime DateTime::AddSeconds(double seconds) const {
    // Rounds to whole milliseconds, so adding 1.2346 seconds adds 1235.
    double ms = static_cast<double>(ms_) + std::round(seconds * 1000.0);
    // The clamp comes before the cast because converting a double too large for the integer is
    // undefined.
    return FromMilliseconds(static_cast<std::int64_t>(std::clamp(ms, 0.0, static_cast<double>(kMaxMs))));
}
DateTime DateTime::AddDays(double days) const { return AddSeconds(days * 86400.0); }
DateTime DateTime::AddHours(double hours) const { return AddSeconds(hours * 3600.0); }

std::string DateTime::ToIsoText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", Year(), Month(), Day(), Hour(),
                  Minute(), Second(), Millisecond());
    return text;
}
