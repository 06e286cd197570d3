// SPDX-License-Identifier: MIT
#include "engine/clock/LocalTime.h"

#include <chrono>
#include <ctime>

namespace engine {

// Turns Unix milliseconds, or the system clock's present reading, into local civil time through
// the machine's time zone. An instant that cannot be expressed becomes DateTime's minimum or
// maximum.
DateTime LocalFromUnixMilliseconds(std::int64_t unixMs) {
    // Rounds down, not toward zero, so the remainder stays within 0..999: -1 gives second -1 and
    // 999 ms.
    std::int64_t seconds = unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000;
    int ms = static_cast<int>(unixMs - seconds * 1000);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return DateTime::MinValue();
    auto date = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec == 60 ? 59 : local.tm_sec, ms);
    return date.value_or(unixMs < 0 ? DateTime::MinValue() : DateTime::MaxValue());
}

DateTime SystemLocalNow() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return LocalFromUnixMilliseconds(ms);
}

}  // namespace engine
