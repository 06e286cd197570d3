// SPDX-License-Identifier: MIT
#pragma once
// Every key the game saves under, spelled here and nowhere else. Players' stores already hold values
// under these texts: a changed text loses the value stored under the old one.

#include <array>
#include <string>

namespace SaveKeys {

inline constexpr const char* kCoins = "mob.ads.activityHandler";  // the coin balance
inline constexpr const char* kOutfit = "mob.ads.activity";        // the selected outfit
inline constexpr const char* kLevel = "activityplay";             // the index of the level to play
inline constexpr const char* kMute = "Mute";                      // 1 while the game is muted
inline constexpr const char* kRewardDate = "playinfo";            // when the last daily reward was taken
inline constexpr const char* kRewardDays = "activity";            // daily rewards taken in a row
// Which outfit list the outfit numbers of this save follow (see OutfitNumbering.h).
inline constexpr const char* kOutfitNumbering = "outfitnumbering";

// The power-ups' upgrade factors.
inline constexpr const char* kHealFactor = "hfactor";
inline constexpr const char* kBombFactor = "bfactor";
inline constexpr const char* kIcebowFactor = "ibfactor";
inline constexpr const char* kFirebowFactor = "fbfactor";
inline constexpr const char* kFreezFactor = "ffactor";
inline constexpr const char* kExploreFactor = "efactor";

/// The upgrade factors' keys, each loaded when the profile's setup is created.
inline constexpr std::array kFactorKeys = {kHealFactor,    kBombFactor,  kIcebowFactor,
                                           kFirebowFactor, kFreezFactor, kExploreFactor};

/// Every fixed key above; the outfits' keys come from OwnedOutfit.
inline constexpr std::array kAll = {
    kCoins,      kOutfit,     kLevel,        kMute,          kRewardDate,  kRewardDays,   kOutfitNumbering,
    kHealFactor, kBombFactor, kIcebowFactor, kFirebowFactor, kFreezFactor, kExploreFactor};

/// The key whose value marks outfit `n` as owned: the selected outfit's key followed by `n`.
inline std::string OwnedOutfit(int n) {
    return kOutfit + std::to_string(n);
}

}  // namespace SaveKeys
