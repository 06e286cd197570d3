// SPDX-License-Identifier: MIT
#pragma once
// GoogleTest prints dates as their ISO text.

#include <ostream>

#include "platform/clock.h"

inline void PrintTo(const DateTime& t, std::ostream* os) { *os << t.ToIsoText(); }
