// SPDX-License-Identifier: MIT
// Date texts: the culture-independent ISO 8601 form; the culture's own forms are read by CultureDates.

#include "engine/clock/Civil.h"
#include "engine/clock/CultureDates.h"
#include "engine/clock/LocalTime.h"
#include "platform/clock.h"

namespace {

// Reads date texts into a DateTime, trying the ISO form first and the culture's own forms after
// it. The small readers share one cursor, pos, and move it past what they consume, so they must be
// called in the order of the text: date, time, offset. A time with an offset goes through Unix
// time to local time; one without keeps its clock face as written.
constexpr std::int64_t kMsPerDay = 86'400'000;
// Unix milliseconds and ours (from 0001-01-01) differ by this much.
const std::int64_t kUnixEpochMs = -engine::DaysFromCivil(1, 1, 1) * kMsPerDay;

// Reads digits [count] at text[pos]; advances pos.
bool Digits(std::string_view text, size_t& pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    // The cursor moves only once all the digits are read; on failure it stays put, though out may
    // have changed.
    pos += count;
    return true;
}

bool Take(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) return ++pos, true;
    return false;
}

// The zeros stand for parts the text leaves out, so a bare date reads as midnight.
struct IsoTime {
    int hour = 0, minute = 0, second = 0, ms = 0;
};

// Hours and minutes are required; seconds and their fraction are optional. Ranges are left to
// DateTime::FromParts.
bool ParseIsoTime(std::string_view text, size_t& pos, IsoTime& t) {
    if (!Digits(text, pos, 2, t.hour) || !Take(text, pos, ':') || !Digits(text, pos, 2, t.minute)) return false;
    if (!Take(text, pos, ':')) return true;
    if (!Digits(text, pos, 2, t.second)) return false;
    if (!Take(text, pos, '.') && !Take(text, pos, ',')) return true;
    size_t start = pos;
    int digit = 0;
    // Digits past the third are consumed but dropped, so .123456 gives 123 ms.
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (pos - start < 3) digit = digit * 10 + (text[pos] - '0');
    if (pos == start) return false;
    // Pads short fractions to milliseconds: .5 becomes 500.
    for (size_t n = pos - start; n < 3; ++n) digit *= 10;
    t.ms = digit;
    return true;
}

// "Z", "+01:00", "+0100", "+01"; minutes east of UTC.
bool ParseOffset(std::string_view text, size_t& pos, int& minutes) {
    if (Take(text, pos, 'Z') || Take(text, pos, 'z')) return minutes = 0, true;
    int sign = Take(text, pos, '+') ? 1 : Take(text, pos, '-') ? -1 : 0;
    int hours = 0, mins = 0;
    if (!sign || !Digits(text, pos, 2, hours)) return false;
    // The result is ignored because the colon is optional.
    Take(text, pos, ':');
    if (pos < text.size() && !Digits(text, pos, 2, mins)) return false;
    if (hours > 14 || mins > 59) return false;
    minutes = sign * (hours * 60 + mins);
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

namespace Clock {

std::optional<DateTime> ParseIsoText(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!Digits(text, pos, 4, year) || !Take(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Take(text, pos, '-') || !Digits(text, pos, 2, day))
        return std::nullopt;
    IsoTime t;
    if (pos < text.size() && !((Take(text, pos, 'T') || Take(text, pos, ' ')) && ParseIsoTime(text, pos, t)))
        return std::nullopt;
    std::optional<int> offset;
    if (int minutes = 0; pos < text.size() && ParseOffset(text, pos, minutes)) offset = minutes;
    if (pos != text.size()) return std::nullopt;
    auto civil = DateTime::FromParts(year, month, day, t.hour, t.minute, t.second, t.ms);
    // Without an offset the parts are already local; impossible dates such as February 30 come
    // back empty here.
    if (!civil || !offset) return civil;
    // Minutes east of UTC are subtracted: 12:00+02:00 is 10:00 UTC.
    std::int64_t unixMs = civil->milliseconds() - kUnixEpochMs - std::int64_t{*offset} * 60'000;
    return engine::LocalFromUnixMilliseconds(unixMs);
}

// Empty or unreadable text gives MinValue rather than an error.
DateTime Parse(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return DateTime::MinValue();
    if (auto iso = ParseIsoText(text)) return *iso;
    return engine::ParseInCulture(text).value_or(DateTime::MinValue());
}

}  // namespace Clock
