// SPDX-License-Identifier: MIT
#include "SaveModel.h"

#include <string>

#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"

namespace {

// Derives each numbered write from its number alone and carries it out in two ways: ApplyWrite on
// a plain SaveState, MakeWrite through the profile classes. Both switch on Kind and take their
// values from the same helpers, so a change to one needs the same change in the other. ReadBack
// brings the stored values into a SaveState that can be compared with the model's.
constexpr int kFactors = static_cast<int>(SaveKeys::kFactorKeys.size());

// Write kinds in turn: a balance, an upgrade, an outfit bought and put on (the store's purchase:
// selection, coins and outfit in one transaction).
int Kind(std::int64_t n) { return static_cast<int>(n % 3); }
// The remainder stays below 1,000,000,007, which fits a 32-bit int however large n grows.
int Coins(std::int64_t n) { return static_cast<int>(n % 1'000'000'007); }
// Dividing by 3 moves one slot on per round of kinds: upgrades 1, 4, 7 hit slots 0, 1, 2. Plain n
// % 6 would give upgrades only slots 1 and 4.
int Slot(std::int64_t n, int count) { return static_cast<int>((n / 3) % count); }
// One rounding, as the stored text "1.379" reads back.
float Factor(std::int64_t n) { return static_cast<float>(1000 + n % 1000) / 1000.0f; }

std::string OwnedKey(int outfit) { return SaveKeys::OwnedOutfit(outfit); }

}  // namespace

void ApplyWrite(std::int64_t n, SaveState& s) {
    switch (Kind(n)) {
        case 0: s.coins = Coins(n); break;
        case 1: s.factors[Slot(n, 6)] = Factor(n); break;
        default:
            s.skin = Slot(n, 7);
            s.coins = Coins(n);
            // Flags are set and never cleared, so from an empty state all seven are owned after
            // write 20.
            s.owned[Slot(n, 7)] = true;
    }
}

void MakeWrite(std::int64_t n) {
    switch (Kind(n)) {
        case 0: ProfileManager::instance()->SetCoinsCount(Coins(n)); break;
        case 1: GameSetup::instance()->SetFactor(SaveKeys::kFactorKeys[static_cast<size_t>(Slot(n, kFactors))], Factor(n)); break;
        default: {
            // Lives until the closing brace of this case, so all three calls below fall inside it.
            ProtectedPrefs::Transaction purchase;
            GameSetup::instance()->SetCurrentSkin(Slot(n, 7));
            ProfileManager::instance()->SetCoinsCount(Coins(n));
            ProtectedPrefs::SetInt(OwnedKey(Slot(n, 7)), ProtectedPrefs::OwnedMarker());
        }
    }
}

SaveState ReadBack() {
    SaveState s;
    s.coins = ProfileManager::instance()->CoinsCount();
    for (int i = 0; i < kFactors; ++i) s.factors[i] = GameSetup::instance()->Factor(SaveKeys::kFactorKeys[static_cast<size_t>(i)]);
    s.skin = GameSetup::instance()->CurrentSkin();
    for (int i = 0; i < 7; ++i) s.owned[i] = ProtectedPrefs::GetInt(OwnedKey(i), 0) == ProtectedPrefs::OwnedMarker();
    return s;
}

// Factors are compared exactly, so a factor must come back from the store as the very same float.
bool operator==(const SaveState& a, const SaveState& b) {
    return a.coins == b.coins && a.factors == b.factors && a.skin == b.skin && a.owned == b.owned;
}

std::string Describe(const SaveState& s) {
    std::string text = "coins " + std::to_string(s.coins) + ", factors";
    for (float f : s.factors) text += " " + std::to_string(f);
    text += ", outfit " + std::to_string(s.skin) + ", owned";
    for (bool o : s.owned) text += o ? " y" : " n";
    return text;
}
