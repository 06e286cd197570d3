#pragma once
// Builds one arena map from its definition: floor, walls, props, spawn points and the build area.

#include <vector>

#include "game/scenes/BattleContent.h"
#include "platform/scene.h"

struct ArenaObjects {
    GameObject* map = nullptr;
    Transform* buildArea = nullptr;  // inactive until its level's build phase
    Transform* playerSpawn = nullptr;
    std::vector<Transform*> spawnPoints;
};

ArenaObjects BuildArena(const ArenaDef& def);
