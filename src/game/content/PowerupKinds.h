// SPDX-License-Identifier: MIT
#pragma once
// The kinds of power-ups, one row each in the bar's id order: what the bar, the store, the bar's
// builder and the profile's upgrade factors read of a kind. The looks of its bar button and of its
// store row are content (data/powerups.json "buttons", data/menu.json "upgrades"), in the same
// orders.

#include <array>
#include <cstddef>

#include "game/profile/SaveKeys.h"

namespace powerup {
/// The kinds' ids: the ids of the bar's UsePowerup and the places of their rows below.
enum Id : int { HEALING = 0, BOMB = 1, ICEBOW = 2, FIREBOW = 3, FREEZ = 4, EXPLORE = 5 };
}  // namespace powerup

struct PowerupKind {
    int id;                 // the id of UsePowerup and the entry of the bar's buttons
    const char* factorKey;  // the save key of its upgrade factor
    float rate;             // charge gained per pass of the bar at upgrade factor 1
    int storeRow;           // its row in the store, counted from the top
};

inline constexpr std::array<PowerupKind, 6> kPowerupKinds = {{
    {powerup::HEALING, SaveKeys::kHealFactor, 0.06f, 3},
    {powerup::BOMB, SaveKeys::kBombFactor, 0.05f, 2},
    {powerup::ICEBOW, SaveKeys::kIcebowFactor, 0.07f, 0},
    {powerup::FIREBOW, SaveKeys::kFirebowFactor, 0.05f, 1},
    {powerup::FREEZ, SaveKeys::kFreezFactor, 0.07f, 5},
    {powerup::EXPLORE, SaveKeys::kExploreFactor, 0.04f, 4},
}};

inline constexpr int kPowerupCount = static_cast<int>(kPowerupKinds.size());

/// The kind shown in store row `row` (0 to kPowerupCount - 1).
constexpr const PowerupKind& PowerupOfStoreRow(int row) {
    for (const PowerupKind& k : kPowerupKinds)
        if (k.storeRow == row) return k;
    return kPowerupKinds[0];
}

namespace powerup_kinds_checks {
constexpr bool IdsAndRowsAreEachUsedOnce() {
    for (std::size_t i = 0; i < kPowerupKinds.size(); ++i) {
        if (kPowerupKinds[i].id != static_cast<int>(i)) return false;
        if (PowerupOfStoreRow(static_cast<int>(i)).storeRow != static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(IdsAndRowsAreEachUsedOnce(), "each kind's id is its place, and each store row has one kind");
}  // namespace powerup_kinds_checks
