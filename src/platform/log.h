// SPDX-License-Identifier: MIT
#pragma once
// The debug log: single lines, to stderr and to the log file in the data dir.

#include <string_view>

namespace Debug {
void Log(std::string_view line);
}
