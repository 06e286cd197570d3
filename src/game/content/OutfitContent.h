// SPDX-License-Identifier: MIT
#pragma once
// The archer's outfits (data/outfits.json): combat values and the names of the archer model's
// parts that make up each outfit's clothes. Entry i is outfit number i; number 6 is the gift.

#include <string>
#include <vector>

struct OutfitDef {
    std::string name;
    float fireRate = 1;
    float speedMove = 5;
    float damage = 25;
    float protection = 1;
    float range = 8;
    std::vector<std::string> clothes;  // parts of the "archer" model
    int price = 0;                     // coins in the store; 0: free
};

/// Outfit numbers the profile can hold: 0 to 6.
inline constexpr int kOutfitCount = 7;

/// Reads and checks outfits.json; throws DataError naming file, field and fault.
std::vector<OutfitDef> LoadOutfits();
