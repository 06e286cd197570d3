// SPDX-License-Identifier: MIT
#pragma once
// The world-time service's answer. It is not read as a structured document: split at every double
// quote, its twelfth part (index 11) is the current date-time.

#include <string_view>

#include "platform/clock.h"

namespace WorldTimeAnswer {

/// Index of the date-time among the answer's parts.
constexpr int kDateTimePart = 11;

/// The date-time an answer carries, parsed in the device's culture (an offset turns it into local
/// time). The minimum date when the answer splits into fewer than twelve parts or that part does not
/// parse. Safe for any text.
DateTime Today(std::string_view answer);

}  // namespace WorldTimeAnswer
