// SPDX-License-Identifier: MIT
#pragma once
// The text forms of stored numbers. Culture-independent in both directions: the device's language
// never changes what is written or what can be read back.

#include <optional>
#include <string>
#include <string_view>

namespace PrefsText {

/// Decimal digits, with a leading minus sign for a negative value.
std::string IntText(int value);
/// Optional white space, an optional sign, decimal digits, optional white space; within 32 bits.
std::optional<int> ParseInt(std::string_view text);

/// General form with at most 7 significant digits and "." (1.2 -> "1.2", 2 -> "2",
/// 12345678 -> "1.234568E+07"); "NaN", "Infinity", "-Infinity".
std::string FloatText(float value);
/// The general form, also with "," thousands separators in the integer part ("1,234.5").
/// Empty for anything else or for a value beyond the float range.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace PrefsText
