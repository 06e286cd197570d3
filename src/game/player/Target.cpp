// SPDX-License-Identifier: MIT
#include "game/player/Target.h"

#include "game/enemies/Enemy.h"
#include "game/player/PlayerController.h"
#include "platform/physics.h"

// Keeps the archer's target list in step with trigger contacts tagged "Enemy": entering adds the
// zombie's transform and angers it, leaving removes it. The archer is looked up once, on waking.
void Target::Awake() { playerController = gameObject()->GetComponentInParent<PlayerController>(); }

void Target::OnTriggerEnter(Collider* other) {
    GameObject* o = other->gameObject();
    if (!o->CompareTag("Enemy")) return;
    if (PlayerController* p = playerController.Get()) p->Target(other->transform(), TargetAction::Add);
    // Independent of the archer check above, so a zombie is angered even when no archer was found.
    if (Enemy* enemy = o->GetComponent<Enemy>()) enemy->Angry();
}

void Target::OnTriggerExit(Collider* other) {
    if (!other->gameObject()->CompareTag("Enemy")) return;
    if (PlayerController* p = playerController.Get()) p->Target(other->transform(), TargetAction::Remove);
}
