// SPDX-License-Identifier: MIT
#pragma once
// An integer kept in memory without its plain value: the value plus a random mask.

#include <cstdint>
#include <string>

class SecureInt {
public:
    /// All zero; reads as 0.
    SecureInt() = default;
    /// Masks `value` with a fresh offset drawn from [-9999, 9999).
    explicit SecureInt(int value);

    int GetValue() const;
    std::string ToString() const;

    std::int32_t offset = 0;
    std::int32_t value = 0;  // the kept integer plus `offset`, wrapping at the 32-bit range
};
