#pragma once
// The six power-up upgrade factors and the selected outfit; grants the gift outfit. One per run: the
// first one registers as `instance`, loads the stored values and survives scene loads; a later copy
// destroys its own object.

#include "platform/scene.h"

class GameSetup : public Component {
public:
    /// The running game's registered one (see GameServices); null until one registers.
    static GameSetup* instance();

    /// The outfit won with the eighth level.
    static constexpr int kGiftSkin = 6;

    // Each factor set is clamped to [1, 2] and the clamped value stored at once.
    float HealFactor() const { return healFactor; }
    void SetHealFactor(float f);
    float BombFactor() const { return bombFactor; }
    void SetBombFactor(float f);
    float IcebowFactor() const { return icebowFactor; }
    void SetIcebowFactor(float f);
    float FirebowFactor() const { return firebowFactor; }
    void SetFirebowFactor(float f);
    float FreezFactor() const { return freezFactor; }
    void SetFreezFactor(float f);
    float ExploreFactor() const { return exploreFactor; }
    void SetExploreFactor(float f);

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
    float healFactor = 1;
    float bombFactor = 1;
    float icebowFactor = 1;
    float firebowFactor = 1;
    float freezFactor = 1;
    float exploreFactor = 1;
    int currentSkin = 0;
};
