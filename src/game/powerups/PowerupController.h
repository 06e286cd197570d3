// SPDX-License-Identifier: MIT
#pragma once
// The battle's bar of power-ups: healing, bomb, ice arrows, fire arrows, freeze mine and explosive
// mine. Three of the six are shown, drawn when the battle loads; all six charge once a second while
// the fight runs, scaled by the profile's upgrade factors, and a full one can be fired through the
// archer. Sits on the battle controller's object.

#include <array>

#include "game/content/PowerupContent.h"
#include "game/content/PowerupKinds.h"
#include "game/powerups/PowerupPeers.h"
#include "platform/scene.h"

class Button;
class Image;

class PowerupController : public Component {
public:
    using Id = powerup::Id;
    using enum powerup::Id;
    static constexpr int kCount = kPowerupCount;

    /// Fires power-up `id` (0 to 5) unless the battle is over; any other id does nothing. It does
    /// not test the charge: the button's interactable flag keeps an uncharged one from firing.
    void UsePowerup(int id);
    /// Empties the bar, copies the upgrade factors, shows three power-ups drawn at random and
    /// starts the recharge routine.
    void LoadLevel();

    /// Scene data: power-up `id`'s button, its fill image (the charge) and its overlay image
    /// (shown until ready).
    void SetButton(int id, Button* button, Image* fill, Image* overlay);
    /// Scene data: the tuning values, kept as given.
    void SetTuning(const PowerupTuningDef& tuning) { tuning_ = tuning; }
    /// The archer the power-ups fire through, wired by the scene assembly; none leaves them without
    /// effect.
    void SetArcher(PowerupArcher* archer) { playerController_ = archer; }

    // Each kind's parts by id (0 to kCount - 1): its charge, 0 (just used) to 1 (ready), its
    // upgrade factor and its button and images.
    float Charge(int id) const { return slots_[Index(id)].charge; }
    void SetCharge(int id, float charge) { slots_[Index(id)].charge = charge; }
    float Factor(int id) const { return slots_[Index(id)].factor; }
    void SetFactor(int id, float factor) { slots_[Index(id)].factor = factor; }
    Button* ButtonOf(int id) const { return slots_[Index(id)].button; }
    Image* Fill(int id) const { return slots_[Index(id)].value; }
    Image* Overlay(int id) const { return slots_[Index(id)].img; }
    const PowerupTuningDef& tuning() const { return tuning_; }

    PowerupArcher* playerController() const { return playerController_.Get(); }
    PowerupBattle* gameController() const { return gameController_.Get(); }

    // The bar's parts by their own names.
    float healFactor() const { return Factor(HEALING); }
    float bombFactor() const { return Factor(BOMB); }
    float icebowFactor() const { return Factor(ICEBOW); }
    float firebowFactor() const { return Factor(FIREBOW); }
    float freezFactor() const { return Factor(FREEZ); }
    float exploreFactor() const { return Factor(EXPLORE); }
    Button* bomb() const { return ButtonOf(BOMB); }
    Button* icebow() const { return ButtonOf(ICEBOW); }
    Button* firebow() const { return ButtonOf(FIREBOW); }
    Button* healing() const { return ButtonOf(HEALING); }
    Button* freez() const { return ButtonOf(FREEZ); }
    Button* explore() const { return ButtonOf(EXPLORE); }
    Image* bombValue() const { return Fill(BOMB); }
    Image* icebowValue() const { return Fill(ICEBOW); }
    Image* firebowValue() const { return Fill(FIREBOW); }
    Image* healingValue() const { return Fill(HEALING); }
    Image* freezValue() const { return Fill(FREEZ); }
    Image* exploreValue() const { return Fill(EXPLORE); }
    Image* bombImg() const { return Overlay(BOMB); }
    Image* icebowImg() const { return Overlay(ICEBOW); }
    Image* firebowImg() const { return Overlay(FIREBOW); }
    Image* healingImg() const { return Overlay(HEALING); }
    Image* freezImg() const { return Overlay(FREEZ); }
    Image* exploreImg() const { return Overlay(EXPLORE); }
    float healingFactor() const { return tuning_.healingFactor; }
    float healCooldown() const { return Charge(HEALING); }
    float bombDamage() const { return tuning_.bombDamage; }
    float bombRange() const { return tuning_.bombRange; }
    float bombCooldown() const { return Charge(BOMB); }
    float icebowDamage() const { return tuning_.icebowDamage; }
    float icebowRange() const { return tuning_.icebowRange; }
    float icebowCooldown() const { return Charge(ICEBOW); }
    float firebowDamage() const { return tuning_.firebowDamage; }
    float firebowRange() const { return tuning_.firebowRange; }
    float firebowCooldown() const { return Charge(FIREBOW); }
    float freezRange() const { return tuning_.freezRange; }
    float freezCooldown() const { return Charge(FREEZ); }
    float exploreRange() const { return tuning_.exploreRange; }
    float exploreCooldown() const { return Charge(EXPLORE); }

protected:
    void Awake() override;

private:
    struct Slot {
        float charge = 0;
        float factor = 1;  // replaced by the profile's on load
        Button* button = nullptr;
        Image* value = nullptr;
        Image* img = nullptr;
    };
    static size_t Index(int id) { return static_cast<size_t>(id); }
    void ShowRow(int draw);
    void Recharge();
    void Fire(int id);
    bool IsOver() const;
    Routine Timer();

    std::array<Slot, kCount> slots_{};
    PowerupTuningDef tuning_;
    Ref<PowerupArcher> playerController_;
    Ref<PowerupBattle> gameController_;
};
