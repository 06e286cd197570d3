// SPDX-License-Identifier: MIT
#pragma once
// One arrow: it flies straight along its own forward axis, and on its first touch hits a zombie
// (a plain hit, a crowd hit, or an ice or fire burst) and goes back to the archer's pool. An arrow
// that touches nothing goes back by itself after its lifetime.

#include "game/player/BowType.h"
#include "platform/scene.h"

class PlayerController;

class Bow : public Component {
public:
    // Template data.
    float force = 30;     // flight speed, units per second
    float lifetime = 2;   // seconds in flight before it returns by itself
    Template explosionIce;
    Template explosionFire;

    // Set at each launch.
    Ref<PlayerController> player;
    float damage = 0;

    BowType bows = BowType::Normal;
    float factor = 0;  // damage multiplier of a burst
    float range = 0;   // burst radius
    bool vibration = false;

    /// Makes this flight an ice or fire arrow.
    void MagicBow(BowType bt, float _factor, float _range, bool _vibration);

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

private:
    bool Damage();
    bool CrowdHit();
    void Burst();
    void ReturnToPool();
    Routine DestroySelf();
};
