// SPDX-License-Identifier: MIT
#include "game/profile/GameSetup.h"

#include <cassert>
#include <cmath>
#include <string>

#include "game/profile/GameServices.h"
#include "game/profile/OutfitNumbering.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"

namespace {

// A stored factor loads as it was stored, outside [1, 2] too; only NaN and infinities, which no
// setter writes and no power-up can scale by, read as the default.
float LoadFactor(const char* key) {
    float f = ProtectedPrefs::GetFloat(key, 1);
    return std::isfinite(f) ? f : 1.0f;
}

}  // namespace

size_t GameSetup::FactorIndex(std::string_view key) const {
    for (size_t i = 0; i < SaveKeys::kFactorKeys.size(); ++i)
        if (key == SaveKeys::kFactorKeys[i]) return i;
    assert(false && "not an upgrade factor's key");
    return 0;
}

float GameSetup::Factor(std::string_view key) const {
    return factors_[FactorIndex(key)];
}

// A factor is always in [1, 2]; NaN is no factor at all and changes nothing.
void GameSetup::SetFactor(std::string_view key, float f) {
    if (std::isnan(f)) return;
    const size_t i = FactorIndex(key);
    factors_[i] = Math::Clamp(f, 1.0f, 2.0f);
    ProtectedPrefs::SetFloat(SaveKeys::kFactorKeys[i], factors_[i]);
}

void GameSetup::SetCurrentSkin(int n) {
    currentSkin = n;
    ProtectedPrefs::SetInt(SaveKeys::kOutfit, n);
}

void GameSetup::Init() {
    currentSkin = ProtectedPrefs::GetInt(SaveKeys::kOutfit, 0);
    for (size_t i = 0; i < factors_.size(); ++i) factors_[i] = LoadFactor(SaveKeys::kFactorKeys[i]);
}

void GameSetup::UnlockGift() {
    SetCurrentSkin(kGiftSkin);
    ProtectedPrefs::SetInt(SaveKeys::OwnedOutfit(kGiftSkin), ProtectedPrefs::OwnedMarker());
}

void GameSetup::Awake() {
    if (!instance()) {
        Services().setup = this;
        // The first reader of the outfits in a run: an older save gets today's numbers first.
        OutfitNumbering::Renumber();
        Init();
    } else if (instance() != this) {
        Destroy(gameObject());
    }
    DontDestroyOnLoad(gameObject());
}

void GameSetup::OnDestroy() {
    if (instance() == this) Services().setup = nullptr;
}

GameSetup* GameSetup::instance() {
    return Services().setup;
}
