// SPDX-License-Identifier: MIT
#pragma once
// The machine's clock and time zone, translated once into local civil times.

#include <cstdint>

#include "platform/clock.h"

namespace engine {

/// The machine's local time now, from its clock and time zone.
DateTime SystemLocalNow();
/// The local time of an instant given as milliseconds since 1970-01-01 UTC.
DateTime LocalFromUnixMilliseconds(std::int64_t unixMs);

}  // namespace engine
