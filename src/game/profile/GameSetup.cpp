#include "game/profile/GameSetup.h"

#include <cmath>
#include <string>

#include "game/profile/ProtectedPrefs.h"

namespace {

const char* const kSkinKey = "mob.ads.activity";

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
    SetFactor(healFactor, "hfactor", f);
}
void GameSetup::SetBombFactor(float f) {
    SetFactor(bombFactor, "bfactor", f);
}
void GameSetup::SetIcebowFactor(float f) {
    SetFactor(icebowFactor, "ibfactor", f);
}
void GameSetup::SetFirebowFactor(float f) {
    SetFactor(firebowFactor, "fbfactor", f);
}
void GameSetup::SetFreezFactor(float f) {
    SetFactor(freezFactor, "ffactor", f);
}
void GameSetup::SetExploreFactor(float f) {
    SetFactor(exploreFactor, "efactor", f);
}

void GameSetup::SetCurrentSkin(int n) {
    currentSkin = n;
    ProtectedPrefs::SetInt(kSkinKey, n);
}

void GameSetup::Init() {
    currentSkin = ProtectedPrefs::GetInt(kSkinKey, 0);
    healFactor = LoadFactor("hfactor");
    bombFactor = LoadFactor("bfactor");
    icebowFactor = LoadFactor("ibfactor");
    firebowFactor = LoadFactor("fbfactor");
    freezFactor = LoadFactor("ffactor");
    exploreFactor = LoadFactor("efactor");
}

void GameSetup::UnlockGift() {
    SetCurrentSkin(kGiftSkin);
    ProtectedPrefs::SetInt(kSkinKey + std::to_string(kGiftSkin), ProtectedPrefs::OwnedMarker());
}

void GameSetup::Awake() {
    if (!instance) {
        instance = this;
        Init();
    } else if (instance != this) {
        Destroy(gameObject());
    }
    DontDestroyOnLoad(gameObject());
}

void GameSetup::OnDestroy() {
    if (instance == this) instance = nullptr;
}
