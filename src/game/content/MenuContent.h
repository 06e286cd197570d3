// SPDX-License-Identifier: MIT
#pragma once
// The menu scene's content (data/menu.json): the stage around the archer model, the looks of the
// screens' widgets, and the areas of the progress map. Read once and checked at start, so that a bad file
// stops the game before the first frame.

#include <string>
#include <vector>

#include "game/content/BattleContent.h"
#include "game/content/HudLayout.h"
#include "game/content/PowerupKinds.h"
#include "platform/math.h"

/// One area of the progress map: the tint of the bar while the player is there, the arena its levels
/// are fought in, and the scene of its picture (drawn by the game: a sky, the arena's ground, and
/// features of one kind).
struct MapAreaDef {
    std::string name;
    Color mapColor{1.0f};
    std::string arena;
    Color sky{0.5f, 0.7f, 0.9f, 1.0f};
    Color ground{0.4f, 0.7f, 0.3f, 1.0f};  // the arena's floor
    std::string feature;  // one of MapFeatures()
    Color featureColor{0.2f, 0.5f, 0.2f, 1.0f};
};

/// One upgrade row of the store: the power-up's icon and name.
struct UpgradeRowDef {
    std::string icon;
    Color iconColor{1.0f};
    std::string name;
};

/// The store's upgrade rows in the store's order, and the price colours.
struct UpgradesDef {
    Color haveCoin{1.0f};  // a price the balance covers
    Color lessCoin{1.0f};  // a price it does not
    std::vector<UpgradeRowDef> rows;
};

/// The menu's own sentences; "{name}" blanks are filled in by the game.
struct MenuTexts {
    std::string playLevel;        // the play button: {level}
    std::string coinsNeeded;      // a price the balance does not cover: {coins}
    std::string outfitStats;      // {damage} {range} {speed} {fireRate} {protection}
    std::string rewardChecking;   // the reward panel while the date is asked for
    std::string rewardOffline;    // no usable date: nothing can be taken
    std::string rewardReady;      // a day can be taken
    std::string rewardRestarted;  // a missed day started the ladder again
    std::string rewardTaken;      // today's is taken: when the next one comes
};

struct MenuStageDef {
    Vector3 cameraPosition{0, 2.4f, -7.5f};
    float cameraPitch = 8;
    float fieldOfView = 40;
    Color skyTop{0.42f, 0.72f, 0.93f, 1.0f};
    Color skyHorizon{0.95f, 0.9f, 0.8f, 1.0f};
    Color ambient{0.54f, 0.59f, 0.66f, 1.0f};
    Color groundColor{0.45f, 0.7f, 0.35f, 1.0f};
    std::vector<PropDef> props;  // models standing around the stage
    Color stageColor{0.8f, 0.75f, 0.65f, 1.0f};
    Vector3 archerPosition{0.0f};
    float archerYaw = 180;
    int clouds = 8;
    float cloudRadius = 30;
    float cloudHeight = 12;
};

struct MenuContent {
    /// The least number of areas the progress map needs.
    static constexpr int kMapAreas = 8;
    /// Upgrade rows of the store: ice arrows, fire arrows, bomb, healing, explosive mine, freeze mine.
    static constexpr int kUpgradeRows = kPowerupCount;
    /// Days of the daily reward's ladder.
    static constexpr int kRewardDays = 5;

    MenuStageDef stage;
    // The looks of the screens' widgets: the coin balance over every screen, then each screen's own.
    HudLayout top;
    HudLayout main;
    HudLayout reward;
    HudLayout store;
    std::vector<MapAreaDef> maps;
    UpgradesDef upgrades;
    std::vector<int> rewardDays;  // the daily reward's coins, day 1 first
    MenuTexts texts;

    /// Reads and checks menu.json, whose map areas name entries of `arenas`; throws DataError
    /// naming file, field and fault.
    static MenuContent Load(const std::vector<ArenaDef>& arenas);
};

/// The kinds of features a map picture can show.
const std::vector<std::string>& MapFeatures();
