// SPDX-License-Identifier: MIT
#include "game/profile/PrefsText.h"

#include <charconv>
#include <cmath>

namespace PrefsText {
namespace {

constexpr std::string_view kSpace = " \t\n\v\f\r";

// Text of nothing but white space gives an empty view, which both parsers reject.
std::string_view Trim(std::string_view s) {
    auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes the group separators of the integer part; empty when the text is not a general number:
// [sign] digits-and-commas [. digits] [e|E [sign] digits], with at least one digit in the mantissa.
std::optional<std::string> Ungrouped(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // The minus is copied but a plus is dropped, since std::from_chars accepts no leading
        // plus.
        if (s[i] == '-') out += '-';
        ++i;
    }
    bool digits = false;
    // A comma counts only after a digit and its spacing is not checked: "1,234.5" becomes
    // "1234.5", "1,23" becomes "123", and ",5" fails.
    for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digits)); ++i) {
        if (s[i] == ',') continue;
        out += s[i];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        out += s[i++];
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            out += s[i];
            digits = true;
        }
    }
    // Passes ".5" and "5." but not a lone sign or point.
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out += s[i++];
        // Unlike a leading plus, one in the exponent may stay: std::from_chars reads "1E+07".
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
        if (i == s.size() || !IsDigit(s[i])) return std::nullopt;
        for (; i < s.size() && IsDigit(s[i]); ++i) out += s[i];
    }
    if (i != s.size()) return std::nullopt;
    return out;
}

}  // namespace

std::string IntText(int value) {
    return std::to_string(value);
}

std::optional<int> ParseInt(std::string_view text) {
    std::string_view s = Trim(text);
    // The plus goes only before a digit; otherwise "+-5" would be read as -5.
    if (s.size() > 1 && s[0] == '+' && IsDigit(s[1])) s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing text such as "12a"; a number past the int range sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Seven digits need at most 13 characters, as in "-1.234568e-10", so the buffer always
    // suffices.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string text(buf, end);
    // "1e+07" -> "1E+07", the usual upper-case form of the general format.
    if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string_view s = Trim(text);
    // Matched exactly as FloatText spells them, before Ungrouped, which refuses letters other than
    // an exponent's.
    if (s == "NaN") return NAN;
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    auto plain = Ungrouped(s);
    if (!plain) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
    if (ec != std::errc() || end != plain->data() + plain->size()) return std::nullopt;
    return value;
}

}  // namespace PrefsText
