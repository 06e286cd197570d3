// SPDX-License-Identifier: MIT
#pragma once
// The battle controller as the archer meets it. The battle folder implements it, so the archer
// does not include the battle.

#include "game/powerups/PowerupPeers.h"
#include "platform/callbacks.h"

/// The archer hears of a won level and of a reset to a spawn point, reports its death and counts
/// the coins it collects.
class PlayerBattle : public PowerupBattle {
public:
    CallbackList<> playerWin;
    CallbackList<Transform*> playerReset;

    virtual void GameOver() = 0;
    virtual int CoinsAbserb() const = 0;
    virtual void CoinsAbserb(int value) = 0;
};
