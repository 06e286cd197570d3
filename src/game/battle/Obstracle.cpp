// SPDX-License-Identifier: MIT
#include "game/battle/Obstracle.h"

#include "platform/physics.h"

// Each enemy contact takes 100 health: a block with 100 breaks at once, one with 250 on the third.
void Obstracle::OnCollisionEnter(Collider* other) {
    if (!other->gameObject()->CompareTag("Enemy")) return;
    health -= 100;
    if (health > 0) return;
    if (collider) collider->SetEnabled(false);
    if (mesh) mesh->SetActive(false);
    if (destroyEffect) destroyEffect->SetActive(true);
}
