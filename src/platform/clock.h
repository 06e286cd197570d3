// SPDX-License-Identifier: MIT
#pragma once
// Dates and times: the device's local time, calendar arithmetic, and date texts in the device's culture.
//
// The culture is the one the device's environment names for dates (LC_ALL, then LC_TIME, then LANG;
// "C" and "POSIX" are the culture-neutral English). Texts are UTF-8.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A local civil date and time to the millisecond, in the Gregorian calendar from 1 January 0001 to
/// 31 December 9999. It carries no time zone; arithmetic is on the calendar and the clock face.
class DateTime {
public:
    constexpr DateTime() = default;

    /// 0001-01-01 00:00:00.000: what a failed parse yields.
    static constexpr DateTime MinValue() { return DateTime(); }
    /// 9999-12-31 23:59:59.999.
    static DateTime MaxValue();
    /// Empty when a part is out of its range (month 13, 30 February, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    /// Milliseconds since MinValue, clamped into the range.
    static DateTime FromMilliseconds(std::int64_t milliseconds);

    int Year() const;
    int Month() const;  // 1-12
    int Day() const;    // 1-31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// 0 Sunday to 6 Saturday.
    int DayOfWeek() const;
    /// The same day at midnight.
    DateTime Date() const;
    std::int64_t milliseconds() const { return ms_; }

    /// Fractions allowed; the result is clamped to MinValue..MaxValue.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddSeconds(double seconds) const;

    /// Culture-independent "2026-12-23T18:35:24.123", for files and traces.
    std::string ToIsoText() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    constexpr explicit DateTime(std::int64_t ms) : ms_(ms) {}
    std::int64_t ms_ = 0;
};

namespace Clock {

/// The device's current local time. In the game it runs with the engine's game time from the moment
/// the engine started, so a replayed or headless run sees exactly the times of the original.
DateTime Now();

/// Parses a date-time text in the device's culture: ISO 8601 ("2026-12-23T18:35:24.123+00:00"; with
/// an offset or "Z" it is turned into local time), and the culture's own date texts, with or without a
/// time of day (its long date among them). Anything else, or a text with anything left over, yields
/// DateTime::MinValue().
DateTime Parse(std::string_view text);

/// The culture's long date: weekday, day, month name and year, no time ("Wednesday, 23 December 2026",
/// "Mittwoch, 23. Dezember 2026").
std::string LongDateText(DateTime date);

/// Strict culture-independent ISO 8601 form of ToIsoText (also with an offset); empty when it is not.
std::optional<DateTime> ParseIsoText(std::string_view text);

/// The culture in use, as a locale name ("en_GB", "de_DE", "en_US_POSIX").
std::string CultureName();

}  // namespace Clock
