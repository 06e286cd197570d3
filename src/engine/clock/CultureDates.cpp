// SPDX-License-Identifier: MIT
// The device culture's own date texts through ICU: its long date, and its date forms read back.
#include "engine/clock/CultureDates.h"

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

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// ICU dates are milliseconds from 1970; ours are from 0001-01-01 (both read on a UTC clock face).
const std::int64_t kUnixEpochMs = -engine::DaysFromCivil(1, 1, 1) * kMsPerDay;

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

}  // namespace

namespace engine {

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

}  // namespace engine

namespace Clock {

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
