// SPDX-License-Identifier: MIT
#pragma once
// The archer and the battle controller as the power-up bar meets them. The player and battle
// folders implement these, so the bar includes neither.

#include "game/enemies/EnemyPeers.h"

enum class GameState { CREATING = 0, SPAWNING = 1, WAITING = 2, COUNTING = 3, WIN = 4, GAMEOVER = 5 };

/// The archer as the bar meets it: each power-up is fired through it.
class PowerupArcher : public EnemyArcher {
public:
    virtual void Healing(float factor) = 0;
    virtual void PlantBomb(float dmg, float range) = 0;
    virtual void PlantMine(float range, int typeMine) = 0;
    virtual void IceBow(float factor, float range) = 0;
    virtual void FireBow(float factor, float range) = 0;
};

/// The battle controller as the bar meets it: its state decides when power-ups charge and fire.
class PowerupBattle : public EnemyBattle {
public:
    virtual GameState gameState() const = 0;
};
