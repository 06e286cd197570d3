// SPDX-License-Identifier: MIT
#pragma once
// What the kill test writes: the coin balance, the six power-up factors, the selected outfit and the
// owned outfits, each write numbered and each stored whole or not at all. Write n always stores the same value, so the state after any
// prefix of the writes is known without reading the store.

#include <array>
#include <cstdint>
#include <string>

struct SaveState {
    int coins = 0;
    std::array<float, 6> factors{1, 1, 1, 1, 1, 1};
    int skin = 0;
    std::array<bool, 7> owned{};
};

/// Applies write `n` to `state` (the model, no store involved).
void ApplyWrite(std::int64_t n, SaveState& state);

/// Makes write `n` through the game's own profile components; returns once the call has returned.
void MakeWrite(std::int64_t n);

/// The state as the game reads it back at start.
SaveState ReadBack();

/// One line for a report.
std::string Describe(const SaveState& state);

bool operator==(const SaveState& a, const SaveState& b);
