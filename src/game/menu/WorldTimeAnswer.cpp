// SPDX-License-Identifier: MIT
#include "game/menu/WorldTimeAnswer.h"

namespace WorldTimeAnswer {

DateTime Today(std::string_view answer) {
    // Walk to part 11 without copying the parts before it.
    std::size_t start = 0;
    for (int part = 0; part < kDateTimePart; ++part) {
        const std::size_t quote = answer.find('"', start);
        if (quote == std::string_view::npos) return DateTime::MinValue();
        start = quote + 1;
    }
    const std::size_t end = answer.find('"', start);
    return Clock::Parse(answer.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace WorldTimeAnswer
