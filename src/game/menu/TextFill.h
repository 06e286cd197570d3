// SPDX-License-Identifier: MIT
#pragma once
// Interface texts from the content files carry named blanks, "{level}", filled in by the game.

#include <string>
#include <string_view>

/// `text` with every "{field}" replaced by `value`.
inline std::string Fill(std::string text, std::string_view field, std::string_view value) {
    const std::string blank = "{" + std::string(field) + "}";
    for (size_t at = text.find(blank); at != std::string::npos; at = text.find(blank, at + value.size()))
        text.replace(at, blank.size(), value);
    return text;
}
