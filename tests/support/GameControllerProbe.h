// SPDX-License-Identifier: MIT
#pragma once
// Test access to the battle controller's own state, for fixtures that set a situation up directly:
// a level's waves replaced, a fight with no wave coming, a zombie placed by hand, a given phase.

#include "game/battle/GameController.h"

struct GameControllerProbe {
    static GameController::Level& Level(GameController& gc) { return gc.current_; }
    static void SetState(GameController& gc, GameState state) { gc.gameState_ = state; }
    static void SetWaveCountdown(GameController& gc, float seconds) { gc.waveCountdown_ = seconds; }
    static void SetSearchCountdown(GameController& gc, float seconds) { gc.serchCountdown_ = seconds; }
    /// Lists a zombie as alive, as a spawn does.
    static void AddEnemy(GameController& gc, Transform* enemy) { gc.enemys_.emplace_back(enemy); }
    /// Spawns one zombie at a portal of the level, as a wave does.
    static void Spawn(GameController& gc, const Template& enemy) { gc.SpawnEnemy(enemy); }
};
