// SPDX-License-Identifier: MIT
#pragma once
// Nettle called directly, with no code of the game's: what any standard implementation computes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace test {

std::string ReferenceMd5Hex(const std::string& text);
/// DES-CBC with the settings' key and IV; the padding is left in place.
std::vector<std::uint8_t> ReferenceDesCbcDecrypt(const PrefsProtection& p,
                                                 const std::vector<std::uint8_t>& cipher);

}  // namespace test
