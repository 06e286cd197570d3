// SPDX-License-Identifier: MIT
#pragma once
// Texts of the content with a named blank ("LEVEL {level}") filled in where they are shown.

#include <string>
#include <string_view>

/// `text` with every `blank` replaced by `value`; without the blank, `text` as it is.
inline std::string FillText(std::string text, std::string_view blank, std::string_view value) {
    for (size_t at = text.find(blank); at != std::string::npos; at = text.find(blank, at + value.size()))
        text.replace(at, blank.size(), value);
    return text;
}
