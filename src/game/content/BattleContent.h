// SPDX-License-Identifier: MIT
#pragma once
// Definition records of the battle's content (data/arenas.json, levels.json, enemies.json, blocks.json),
// read once and checked before anything is built, so that a bad file stops the game at start.

#include <string>
#include <vector>

#include "game/content/ArrowContent.h"
#include "game/content/OutfitContent.h"
#include "game/content/PowerupContent.h"
#include "platform/math.h"

struct PoseDef {
    Vector3 position{0.0f};
    float yaw = 0;
};

struct BoxDef {
    Vector3 center{0.0f};  // base centre: the box stands on center.y
    Vector3 size{1.0f};
    Vector4 color{1.0f};
};

struct PropDef {
    std::string model;
    Vector3 position{0.0f};
    float yaw = 0;
};

/// What lies beyond the walls: a ground or water plane and scattered decoration, for the eye only.
struct SurroundingsDef {
    Vector4 color{0.42f, 0.66f, 0.32f, 1.0f};
    float level = -0.05f;  // height of the plane's top; far below the floor for water
    std::vector<std::string> decor;  // models scattered around the arena
    int count = 0;
};

struct ArenaDef {
    std::string name;
    Vector2 floorSize{24, 40};
    Vector4 floorColor{0.55f, 0.76f, 0.41f, 1.0f};
    std::vector<std::string> wallSides;
    float wallHeight = 2.5f;
    float wallThickness = 1;
    Vector4 wallColor{0.85f, 0.78f, 0.64f, 1.0f};
    std::vector<BoxDef> innerWalls;
    std::vector<PropDef> props;
    std::vector<PoseDef> spawnPoints;
    PoseDef playerSpawn;
    Vector3 buildAreaCenter{0.0f};
    Vector2 buildAreaSize{24, 40};
    Vector3 cameraOffset{0, 30, 0};
    Vector3 gridOffset{1, 0, 1};
    SurroundingsDef surroundings;
};

struct WaveDef {
    std::string name;
    std::string enemy;
    int count = 0;
    float rate = 1;
    std::string boss;  // empty: none
};

struct LevelDef {
    std::string arena;
    std::vector<std::string> obstracles;  // block kinds
    float timeBetwenWaves = 5;
    std::vector<WaveDef> waves;
};

/// A surface look: colour and glow multiplied over and added to the model's own colours.
struct MaterialDef {
    Vector4 color{1.0f};
    Vector4 emissive{0.0f};
};

/// A zombie or boss kind. Effects name entries of effects.json, animators controllers of animators.json.
struct EnemyDef {
    std::string name;
    std::string model;
    bool isBoss = false;
    bool invulnerability = false;
    float health = 100;
    float walkspeed = 3.5f;
    float runspeed = 5;
    float damage = 10;
    float chanseLimit = 0.4f;
    float jumpAttackDistance = 1.5f;
    float effectSpawnHeight = 1.5f;
    float scale = 1;
    std::string animator = "zombie";
    std::string zombieAlternative = "zombieAlternative";
    std::string deathClip = "Zombie.Death";  // played by the body that falls where it died
    MaterialDef defaultMaterial;
    MaterialDef freezedMaterial{{0.55f, 0.85f, 1.0f, 1.0f}, {0.12f, 0.3f, 0.5f, 1.0f}};
    std::string bloodEffect = "blood";
    std::string deathEffect = "smoke";
    std::string fireEffect = "fire";
    std::string ligthEffect = "lightning";
    std::string hitEffect = "impact";
};

struct BlockDef {
    std::string name;
    std::string model;
    std::string icon;
    float health = 100;
};

/// The battle camera's views of the archer (arenas.json, "followCamera"): offsets along the world
/// axes (behind is towards -z); the won screen's view is at 0.4 of them, both looking 45 degrees down.
struct FollowCameraDef {
    float height = 12;
    float distance = 8;
    float smoothness = 0.25f;
    float fieldOfView = 50;
};

struct BattleContent {
    std::vector<ArenaDef> arenas;
    FollowCameraDef camera;
    std::vector<LevelDef> levels;
    std::vector<EnemyDef> enemies;
    std::vector<BlockDef> blocks;
    std::vector<OutfitDef> outfits;
    ArrowDef arrow;
    PowerupsDef powerups;

    const ArenaDef* FindArena(const std::string& name) const;
    const EnemyDef* FindEnemy(const std::string& name) const;
    const BlockDef* FindBlock(const std::string& name) const;
    int ArenaIndex(const std::string& name) const;

    /// Reads and cross-checks the content files; throws DataError naming file, field and fault.
    static BattleContent Load();
};

/// Levels needed so that the index stored after the last level (40) is playable.
inline constexpr int kMinimumLevels = 41;
