// SPDX-License-Identifier: MIT
// The device culture's own date texts, from the date module (ICU): its long date, and its date
// forms read back. Without the module the long date is the ISO date and only ISO texts read.
#include "engine/clock/CultureDates.h"

#include <cstdlib>
#include <string>

#include "engine/clock/Civil.h"
#include "engine/clock/DatesModule.h"

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// The module's dates are milliseconds from 1970; ours are from 0001-01-01 (both read on a UTC
// clock face).
const std::int64_t kUnixEpochMs = -engine::DaysFromCivil(1, 1, 1) * kMsPerDay;

}  // namespace

namespace engine {

std::optional<DateTime> ParseInCulture(std::string_view text) {
    const DatesModule* dates = Dates();
    if (!dates) return std::nullopt;
    const auto earliest = static_cast<double>(-kUnixEpochMs);
    const auto latest = static_cast<double>(DateTime::MaxValue().milliseconds() - kUnixEpochMs);
    double when = 0;
    if (!dates->parse(Clock::CultureName().c_str(), text.data(), text.size(), earliest, latest, &when))
        return std::nullopt;
    return DateTime::FromMilliseconds(static_cast<std::int64_t>(when) + kUnixEpochMs);
}

}  // namespace engine

namespace Clock {

std::string LongDateText(DateTime date) {
    const engine::DatesModule* dates = engine::Dates();
    const std::string culture = CultureName();
    const auto when = static_cast<double>(date.Date().milliseconds() - kUnixEpochMs);
    std::string text(64, '\0');
    std::size_t length = dates ? dates->longDate(culture.c_str(), when, text.data(), text.size()) : 0;
    if (length == 0) return date.ToIsoText().substr(0, 10);
    if (length > text.size()) {
        text.resize(length);
        dates->longDate(culture.c_str(), when, text.data(), text.size());
    }
    text.resize(length);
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
