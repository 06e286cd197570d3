// SPDX-License-Identifier: MIT
// The culture's date texts in the browser: Intl (web/dates.js) in the browser's own language.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/clock/CultureDates.h"

namespace {

EM_JS(char*, web_culture_name, (), { return stringToNewUTF8(arrowguardDates.culture()); });

EM_JS(char*, web_long_date, (const char* locale, int y, int m, int d), {
    try {
        return stringToNewUTF8(arrowguardDates.longDate(UTF8ToString(locale).replace(/_/g, "-"), y, m, d));
    } catch (e) {
        return 0;
    }
});

// Fills year, month, day, hour, minute, second; 0 when the text is in none of the culture's forms.
EM_JS(int, web_parse_date, (const char* locale, const char* text, int* out), {
    var r = null;
    try {
        r = arrowguardDates.parse(UTF8ToString(locale).replace(/_/g, "-"), UTF8ToString(text));
    } catch (e) {
    }
    if (!r) return 0;
    for (var i = 0; i < 6; i++) HEAP32[(out >> 2) + i] = r[i];
    return 1;
});

std::string Taken(char* text) {
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text ? std::string(text) : std::string();
}

}  // namespace

namespace engine {

std::optional<DateTime> ParseInCulture(std::string_view text) {
    int v[6] = {};
    std::string t(text);
    if (!web_parse_date(Clock::CultureName().c_str(), t.c_str(), v)) return std::nullopt;
    return DateTime::FromParts(v[0], v[1], v[2], v[3], v[4], v[5], 0);
}

}  // namespace engine

namespace Clock {

std::string LongDateText(DateTime date) {
    int y = date.Year(), m = date.Month(), d = date.Day();
    std::string text = Taken(web_long_date(CultureName().c_str(), y, m, d));
    return text.empty() ? date.ToIsoText().substr(0, 10) : text;
}

std::string CultureName() {
    static const std::string name = Taken(web_culture_name());
    return name;
}

}  // namespace Clock
