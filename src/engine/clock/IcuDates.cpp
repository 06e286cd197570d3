// SPDX-License-Identifier: MIT
// The date module: the culture's own date forms through ICU, its long date and its forms read back.
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock/DatesModule.h"

namespace {

// The date formats of one culture, strictest first; made once per culture (creating them is slow).
using Formats = std::vector<std::unique_ptr<icu::DateFormat>>;

// Takes ownership of `format` first, so it is freed when the calendar cannot be made. A null
// `format` or a failed calendar gives null, which CultureFormats leaves out of its list.
std::unique_ptr<icu::DateFormat> MakeFormat(icu::DateFormat* format) {
    std::unique_ptr<icu::DateFormat> owned(format);
    if (!owned) return owned;
    UErrorCode status = U_ZERO_ERROR;
    // On GMT the formats write and read a UTC clock face; on the machine's own zone a moment near
    // midnight could land on the neighbouring day.
    auto calendar = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setGregorianChange(-8.64e15, status);  // Gregorian all the way back to year 1
    owned->adoptCalendar(calendar.release());
    // Set after the adoption, because the strictness is stored in the adopted calendar too. A
    // strict calendar refuses 31 February instead of rolling it into March.
    owned->setLenient(false);
    return owned;
}

// The returned reference stays good while other cultures are added, since std::map does not move
// its entries. A culture without any form keeps its empty list and is not tried again.
const Formats& CultureFormats(const char* culture) {
    static std::map<std::string, Formats> cache;
    auto [it, fresh] = cache.try_emplace(culture);
    if (!fresh) return it->second;
    // Some cultures default to another calendar (th_TH to the Buddhist one), whose patterns would
    // not fit the Gregorian calendar MakeFormat sets.
    icu::Locale locale((std::string(culture) + "@calendar=gregorian").c_str());
    using F = icu::DateFormat;
    // Each date style goes in alone, then with a short and a medium time, so up to twelve forms.
    // Parse tries them in this order, and LongDate writes with the first.
    for (auto date : {F::kFull, F::kLong, F::kMedium, F::kShort}) {
        if (auto f = MakeFormat(F::createDateInstance(date, locale))) it->second.push_back(std::move(f));
        for (auto time : {F::kShort, F::kMedium})
            if (auto f = MakeFormat(F::createDateTimeInstance(date, time, locale)))
                it->second.push_back(std::move(f));
    }
    return it->second;
}

std::size_t LongDate(const char* culture, double unixMs, char* out, std::size_t capacity) {
    const Formats& formats = CultureFormats(culture);
    if (formats.empty()) return 0;
    icu::UnicodeString text;
    formats.front()->format(unixMs, text);
    std::string utf8;
    text.toUTF8String(utf8);
    // A cut can fall inside a UTF-8 character, so `out` holds the whole text just when the
    // returned length is at most `capacity`.
    std::memcpy(out, utf8.data(), std::min(utf8.size(), capacity));
    return utf8.size();
}

bool Parse(const char* culture, const char* text, std::size_t length, double earliest, double latest,
           double* unixMs) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text, static_cast<int32_t>(length)));
    for (auto& format : CultureFormats(culture)) {
        icu::ParsePosition pos(0);
        UDate when = format->parse(u, pos);
        // ICU stops without an error at the first character it cannot use, so the end position
        // must also be the text's end, or "1 May 2024 x" would pass.
        if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) continue;
        // A later form may read the same text as another moment, so a date out of range moves on
        // to the next form.
        if (when < earliest || when > latest) continue;
        *unixMs = when;
        return true;
    }
    return false;
}

constexpr engine::DatesModule kModule{LongDate, Parse};

}  // namespace

extern "C" const engine::DatesModule* arrowguard_dates_module() { return &kModule; }
