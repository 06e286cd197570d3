#include "game/profile/GameSetup.h"

#include <cmath>
#include <string>

#include "game/profile/GameServices.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"

namespace {

// A factor is always in [1, 2]; NaN is no factor at all and changes nothing.
void SetFactor(float& field, const char* key, float f) {
    if (std::isnan(f)) return;
    field = Math::Clamp(f, 1.0f, 2.0f);
    ProtectedPrefs::SetFloat(key, field);
}

// A stored factor loads as it was stored, outside [1, 2] too; only NaN and infinities, which no
// setter writes and no power-up can scale by, read as the default.
float LoadFactor(const char* key) {
    float f = ProtectedPrefs::GetFloat(key, 1);
    return std::isfinite(f) ? f : 1.0f;
}

}  // namespace

void GameSetup::SetHealFactor(float f) {
    SetFactor(healFactor, SaveKeys::kHealFactor, f);
}
void GameSetup::SetBombFactor(float f) {
    SetFactor(bombFactor, SaveKeys::kBombFactor, f);
}
void GameSetup::SetIcebowFactor(float f) {
    SetFactor(icebowFactor, SaveKeys::kIcebowFactor, f);
}
void GameSetup::SetFirebowFactor(float f) {
    SetFactor(firebowFactor, SaveKeys::kFirebowFactor, f);
}
void GameSetup::SetFreezFactor(float f) {
    SetFactor(freezFactor, SaveKeys::kFreezFactor, f);
}
void GameSetup::SetExploreFactor(float f) {
    SetFactor(exploreFactor, SaveKeys::kExploreFactor, f);
}

void GameSetup::SetCurrentSkin(int n) {
    currentSkin = n;
    ProtectedPrefs::SetInt(SaveKeys::kOutfit, n);
}

void GameSetup::Init() {
    currentSkin = ProtectedPrefs::GetInt(SaveKeys::kOutfit, 0);
    healFactor = LoadFactor(SaveKeys::kHealFactor);
    bombFactor = LoadFactor(SaveKeys::kBombFactor);
    icebowFactor = LoadFactor(SaveKeys::kIcebowFactor);
    firebowFactor = LoadFactor(SaveKeys::kFirebowFactor);
    freezFactor = LoadFactor(SaveKeys::kFreezFactor);
    exploreFactor = LoadFactor(SaveKeys::kExploreFactor);
}

void GameSetup::UnlockGift() {
    SetCurrentSkin(kGiftSkin);
    ProtectedPrefs::SetInt(SaveKeys::OwnedOutfit(kGiftSkin), ProtectedPrefs::OwnedMarker());
}

void GameSetup::Awake() {
    if (!instance()) {
        Services().setup = this;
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
