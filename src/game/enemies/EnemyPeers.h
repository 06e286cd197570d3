// SPDX-License-Identifier: MIT
#pragma once
// The archer and the battle controller as a zombie meets them. The player and battle folders
// implement these, so the zombie includes neither.

#include "platform/scene.h"

/// What `Target` does with a zombie in the target list.
enum class TargetAction { Add = 0, Remove = 1 };

/// The archer as a zombie meets it: a landed attack hurts it, and a dead zombie leaves its list of
/// targets.
class EnemyArcher : public Component {
public:
    virtual void Damage(float dmg) = 0;
    virtual void Target(Transform* _target, TargetAction _action) = 0;
};

/// The battle controller as a zombie meets it: told of each death.
class EnemyBattle : public Component {
public:
    virtual void EnemyKilled(Transform* t) = 0;
};
