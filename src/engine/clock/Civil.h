// SPDX-License-Identifier: MIT
#pragma once
// Calendar arithmetic shared by the clock's parts.

#include <cstdint>

namespace engine {

struct CivilDate {
    int year;
    int month;
    int day;
};

std::int64_t DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(std::int64_t daysSince1970);
int DaysInMonth(int year, int month);

}  // namespace engine
