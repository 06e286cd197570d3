// SPDX-License-Identifier: MIT
#include "game/powerups/Mine.h"

#include "game/enemies/Enemy.h"
#include "platform/haptics.h"
#include "platform/physics.h"
#include "platform/render.h"

// The effect lies on the ground along its local x and y; z keeps its authored height.
void Mine::Init(float rng, bool _vibration, int _type) {
    vibration = _vibration;
    radius = rng;
    minetype = _type;
    if (!explosion) return;
    Transform* t = explosion->transform();
    Vector3 s = t->localScale();
    t->SetLocalScale({s.x * radius, s.y * radius, s.z});
}

// The archer, arrows and pickups walk over it.
void Mine::OnTriggerEnter(Collider* other) {
    if (other->gameObject()->CompareTag("Enemy")) Explosion();
}

// The trigger goes off with the body, so a second zombie cannot set it off again.
void Mine::Explosion() {
    if (explosion) explosion->SetActive(true);
    for (Collider* c : Physics::OverlapSphere(transform()->position(), radius)) {
        Enemy* enemy = c->gameObject()->GetComponent<Enemy>();
        if (!enemy) continue;
        if (minetype == kFreeze)
            enemy->Freezing(kFreezeSeconds);
        else
            enemy->Hit(kBlastDamage, false);
    }
    if (vibration) Haptics::Play(HapticType::MediumImpact);
    if (mesh) mesh->SetEnabled(false);
    if (coll) coll->SetEnabled(false);
    Destroy(gameObject(), kRemoveAfter);
}
