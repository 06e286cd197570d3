// SPDX-License-Identifier: MIT
#include "game/powerups/Bomb.h"

#include "game/enemies/Enemy.h"
#include "platform/haptics.h"
#include "platform/physics.h"

void Bomb::Init(float dmg, float rng, bool _vibration) {
    damage = dmg;
    radius = rng;
    vibration = _vibration;
    StartRoutine(Explosion());
}

Routine Bomb::Explosion() {
    co_await WaitForSeconds(kFuseSeconds);
    Blast();
}

// A blast with no zombie near still shows, buzzes and removes the bomb.
void Bomb::Blast() {
    Vector3 at = transform()->position();
    if (explosion) Instantiate(explosion, at, transform()->rotation());
    for (Collider* c : Physics::OverlapSphere(at, radius))
        if (Enemy* enemy = c->gameObject()->GetComponent<Enemy>()) enemy->Hit(damage, false);
    if (vibration) Haptics::Play(HapticType::MediumImpact);
    Destroy(gameObject());
}
