// SPDX-License-Identifier: MIT
#pragma once
// Builds one arena map from its definition: floor, walls, props, spawn points and the build area.

#include <vector>

#include "game/content/BattleContent.h"
#include "platform/scene.h"

struct ArenaObjects {
    GameObject* map = nullptr;
    Transform* buildArea = nullptr;  // inactive until its level's build phase
    Transform* playerSpawn = nullptr;
    std::vector<Transform*> spawnPoints;
};

/// How far the walkable surface keeps agents from walls and blocks.
inline constexpr float kArenaAgentRadius = 0.5f;

class GameController;

/// `controller` is the battle the build area's grid and cursor follow and whose fight the walls
/// keep in view.
ArenaObjects BuildArena(const ArenaDef& def, GameController* controller);
