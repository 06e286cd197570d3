// SPDX-License-Identifier: MIT
// The world-time service's answer as the daily reward reads it, in a culture the first byte picks:
// any text gives a date in the calendar's range, and the minimum date when there is none.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "game/menu/WorldTimeAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return -1;
    static const char* const kCultures[] = {"C", "en_GB.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"};
    setenv("LC_ALL", kCultures[data[0] % std::size(kCultures)], 1);
    DateTime today = WorldTimeAnswer::Today({reinterpret_cast<const char*>(data + 1), size - 1});
    if (today < DateTime::MinValue() || today > DateTime::MaxValue()) std::abort();
    return 0;
}
