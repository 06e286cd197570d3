#include "game/profile/GameSetup.h"

#include <string>

#include "game/profile/ProtectedPrefs.h"

namespace {

const char* const kSkinKey = "mob.ads.activity";

void SetFactor(float& field, const char* key, float f) {
    field = Math::Clamp(f, 1.0f, 2.0f);
    ProtectedPrefs::SetFloat(key, field);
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
    healFactor = ProtectedPrefs::GetFloat("hfactor", 1);
    bombFactor = ProtectedPrefs::GetFloat("bfactor", 1);
    icebowFactor = ProtectedPrefs::GetFloat("ibfactor", 1);
    firebowFactor = ProtectedPrefs::GetFloat("fbfactor", 1);
    freezFactor = ProtectedPrefs::GetFloat("ffactor", 1);
    exploreFactor = ProtectedPrefs::GetFloat("efactor", 1);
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
