// SPDX-License-Identifier: MIT
#pragma once
// The six power-up upgrade factors and the selected outfit; grants the gift outfit. One per run: the
// first one registers as `instance`, brings a save of an older outfit list to today's outfit numbers
// (OutfitNumbering), loads the stored values and survives scene loads; a later copy destroys its own
// object.

#include <array>
#include <cstddef>
#include <string_view>

#include "game/profile/SaveKeys.h"
#include "platform/scene.h"

class GameSetup : public Component {
public:
    /// The running game's registered one (see GameServices); null until one registers.
    static GameSetup* instance();

    /// The outfit won with the eighth level.
    static constexpr int kGiftSkin = 6;

    /// The upgrade factor stored under `key`, one of SaveKeys::kFactorKeys.
    float Factor(std::string_view key) const;
    /// Clamps `f` to [1, 2] and stores the clamped value at once; NaN changes nothing.
    void SetFactor(std::string_view key, float f);

    float HealFactor() const { return Factor(SaveKeys::kHealFactor); }
    void SetHealFactor(float f) { SetFactor(SaveKeys::kHealFactor, f); }
    float BombFactor() const { return Factor(SaveKeys::kBombFactor); }
    void SetBombFactor(float f) { SetFactor(SaveKeys::kBombFactor, f); }
    float IcebowFactor() const { return Factor(SaveKeys::kIcebowFactor); }
    void SetIcebowFactor(float f) { SetFactor(SaveKeys::kIcebowFactor, f); }
    float FirebowFactor() const { return Factor(SaveKeys::kFirebowFactor); }
    void SetFirebowFactor(float f) { SetFactor(SaveKeys::kFirebowFactor, f); }
    float FreezFactor() const { return Factor(SaveKeys::kFreezFactor); }
    void SetFreezFactor(float f) { SetFactor(SaveKeys::kFreezFactor, f); }
    float ExploreFactor() const { return Factor(SaveKeys::kExploreFactor); }
    void SetExploreFactor(float f) { SetFactor(SaveKeys::kExploreFactor, f); }

    int CurrentSkin() const { return currentSkin; }
    /// Stored under SaveKeys::kOutfit; no range check.
    void SetCurrentSkin(int n);

    /// Loads the stored values as stored (no clamp); a NaN or infinite factor loads as 1.
    void Init();
    /// Selects the gift outfit and marks it owned.
    void UnlockGift();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    size_t FactorIndex(std::string_view key) const;

    std::array<float, SaveKeys::kFactorKeys.size()> factors_ = MakeOnes();
    static constexpr std::array<float, SaveKeys::kFactorKeys.size()> MakeOnes() {
        std::array<float, SaveKeys::kFactorKeys.size()> ones{};
        ones.fill(1.0f);
        return ones;
    }
    int currentSkin = 0;
};
