// SPDX-License-Identifier: MIT
#pragma once
// The battle's bar of power-ups: healing, bomb, ice arrows, fire arrows, freeze mine and explosive
// mine. Three of the six are shown, drawn when the battle loads; all six charge once a second while
// the fight runs, scaled by the profile's upgrade factors, and a full one can be fired through the
// archer. Sits on the battle controller's object.

#include "game/content/PowerupKinds.h"
#include "game/powerups/PowerupPeers.h"
#include "platform/scene.h"

class Button;
class Image;

class PowerupController : public Component {
public:
    // Ids of UsePowerup, in the bar's order.
    enum Id { HEALING = 0, BOMB = 1, ICEBOW = 2, FIREBOW = 3, FREEZ = 4, EXPLORE = 5 };
    static constexpr int kCount = kPowerupCount;

    // Upgrade factors, copied from the profile by LoadLevel (the kinds' factorKey).
    float healFactor = 1;
    float bombFactor = 1;
    float icebowFactor = 1;
    float firebowFactor = 1;
    float freezFactor = 1;
    float exploreFactor = 1;

    // Scene data: the buttons, their fill images (the charge) and overlay images (shown until ready).
    Button* bomb = nullptr;
    Button* icebow = nullptr;
    Button* firebow = nullptr;
    Button* healing = nullptr;
    Button* freez = nullptr;
    Button* explore = nullptr;
    Image* bombValue = nullptr;
    Image* icebowValue = nullptr;
    Image* firebowValue = nullptr;
    Image* healingValue = nullptr;
    Image* freezValue = nullptr;
    Image* exploreValue = nullptr;
    Image* bombImg = nullptr;
    Image* icebowImg = nullptr;
    Image* firebowImg = nullptr;
    Image* healingImg = nullptr;
    Image* freezImg = nullptr;
    Image* exploreImg = nullptr;

    Ref<PowerupArcher> playerController;
    Ref<PowerupBattle> gameController;

    // Tuning (scene data may replace these defaults) and the six charges, 0 (just used) to 1 (ready).
    float healingFactor = 15;
    float healCooldown = 0;
    float bombDamage = 100;
    float bombRange = 3;
    float bombCooldown = 0;
    float icebowDamage = 0.35f;
    float icebowRange = 3;
    float icebowCooldown = 0;
    float firebowDamage = 2;
    float firebowRange = 3;
    float firebowCooldown = 0;
    float freezRange = 3;
    float freezCooldown = 0;
    float exploreRange = 3;
    float exploreCooldown = 0;

    /// Fires power-up `id` (0 to 5) unless the battle is over; any other id does nothing. It does
    /// not test the charge: the button's interactable flag keeps an uncharged one from firing.
    void UsePowerup(int id);
    /// Empties the bar, copies the upgrade factors, shows three power-ups drawn at random and
    /// starts the recharge routine.
    void LoadLevel();

protected:
    void Awake() override;

private:
    // One power-up's parts, looked up by id.
    struct Slot {
        float& charge;
        float& factor;
        float rate;
        Button* button;
        Image* value;
        Image* img;
    };
    Slot At(int id);
    void ShowRow(int draw);
    void Recharge();
    void Fire(int id);
    bool IsOver() const;
    Routine Timer();
};
