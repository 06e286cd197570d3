// Date texts: the culture-independent ISO 8601 form and the device culture's own forms (ICU).
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/clock/Civil.h"
#include "engine/clock/LocalTime.h"
#include "platform/clock.h"

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// ICU dates are milliseconds from 1970; ours are from 0001-01-01 (both read on a UTC clock face).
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
    pos += count;
    return true;
}

bool Take(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) return ++pos, true;
    return false;
}

struct IsoTime {
    int hour = 0, minute = 0, second = 0, ms = 0;
};

bool ParseIsoTime(std::string_view text, size_t& pos, IsoTime& t) {
    if (!Digits(text, pos, 2, t.hour) || !Take(text, pos, ':') || !Digits(text, pos, 2, t.minute)) return false;
    if (!Take(text, pos, ':')) return true;
    if (!Digits(text, pos, 2, t.second)) return false;
    if (!Take(text, pos, '.') && !Take(text, pos, ',')) return true;
    size_t start = pos;
    int digit = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (pos - start < 3) digit = digit * 10 + (text[pos] - '0');
    if (pos == start) return false;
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

// The date formats of one culture, strictest first; made once per culture (creating them is slow).
using Formats = std::vector<std::unique_ptr<icu::DateFormat>>;

std::unique_ptr<icu::DateFormat> MakeFormat(icu::DateFormat* format) {
    std::unique_ptr<icu::DateFormat> owned(format);
    if (!owned) return owned;
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setGregorianChange(-8.64e15, status);  // Gregorian all the way back to year 1
    owned->adoptCalendar(calendar.release());
    owned->setLenient(false);
    return owned;
}

const Formats& CultureFormats(const std::string& culture) {
    static std::map<std::string, Formats> cache;
    auto [it, fresh] = cache.try_emplace(culture);
    if (!fresh) return it->second;
    icu::Locale locale((culture + "@calendar=gregorian").c_str());
    using F = icu::DateFormat;
    for (auto date : {F::kFull, F::kLong, F::kMedium, F::kShort}) {
        if (auto f = MakeFormat(F::createDateInstance(date, locale))) it->second.push_back(std::move(f));
        for (auto time : {F::kShort, F::kMedium})
            if (auto f = MakeFormat(F::createDateTimeInstance(date, time, locale)))
                it->second.push_back(std::move(f));
    }
    return it->second;
}

std::optional<DateTime> ParseInCulture(std::string_view text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (auto& format : CultureFormats(Clock::CultureName())) {
        icu::ParsePosition pos(0);
        UDate when = format->parse(u, pos);
        if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) continue;
        auto ms = static_cast<std::int64_t>(when) + kUnixEpochMs;
        if (ms < 0 || ms > DateTime::MaxValue().milliseconds()) continue;
        return DateTime::FromMilliseconds(ms);
    }
    return std::nullopt;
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
    if (!civil || !offset) return civil;
    std::int64_t unixMs = civil->milliseconds() - kUnixEpochMs - std::int64_t{*offset} * 60'000;
    return engine::LocalFromUnixMilliseconds(unixMs);
}

DateTime Parse(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return DateTime::MinValue();
    if (auto iso = ParseIsoText(text)) return *iso;
    return ParseInCulture(text).value_or(DateTime::MinValue());
}

std::string LongDateText(DateTime date) {
    auto& formats = CultureFormats(CultureName());
    if (formats.empty()) return date.ToIsoText().substr(0, 10);
    icu::UnicodeString out;
    formats.front()->format(static_cast<UDate>(date.Date().milliseconds() - kUnixEpochMs), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string CultureName() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            value = v;
            break;
        }
    std::string culture = value ? value : "";
    culture = culture.substr(0, culture.find_first_of(".@"));
    if (culture.empty() || culture == "C" || culture == "POSIX") return "en_US_POSIX";
    return culture;
}

}  // namespace Clock
