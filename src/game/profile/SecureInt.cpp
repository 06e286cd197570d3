// SPDX-License-Identifier: MIT
#include "game/profile/SecureInt.h"

#include "platform/random.h"

// Two's-complement wrapping keeps every 32-bit value exact, also next to the range's ends.
SecureInt::SecureInt(int v)
    : offset(Random::Range(-9999, 9999)),
      value(static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(offset))) {}

int SecureInt::GetValue() const {
    return static_cast<int>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(offset));
}

std::string SecureInt::ToString() const {
    return std::to_string(GetValue());
}
