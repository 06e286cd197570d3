// SPDX-License-Identifier: MIT
// Date-time texts: the strict ISO form and the culture's own texts, in a culture the first byte
// picks. A text that parses as ISO reads back the same from its ISO text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return -1;
    static const char* const kCultures[] = {"C", "en_GB.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8",
                                            "ja_JP.UTF-8", "ar_EG.UTF-8", "th_TH.UTF-8"};
    setenv("LC_ALL", kCultures[data[0] % std::size(kCultures)], 1);
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (auto iso = Clock::ParseIsoText(text)) {
        if (*iso < DateTime::MinValue() || *iso > DateTime::MaxValue()) std::abort();
        if (Clock::ParseIsoText(iso->ToIsoText()) != iso) std::abort();
    }
    DateTime parsed = Clock::Parse(text);
    if (parsed < DateTime::MinValue() || parsed > DateTime::MaxValue()) std::abort();
    if (Clock::ParseIsoText(parsed.ToIsoText()) != parsed) std::abort();
    return 0;
}
