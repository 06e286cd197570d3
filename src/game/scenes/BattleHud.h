// SPDX-License-Identifier: MIT
#pragma once
// The battle scene's interface: coin balance, level bar, build slots and tools, won and lost
// screens, tutorial hints and the joystick. Its looks and texts come from data/battle_hud.json.

#include <string>
#include <vector>

#include "game/battle/GameController.h"
#include "game/content/HudLayout.h"

class BuildPanel;
class HurtVignette;

struct BattleHudDef {
    HudLayout widgets;
    std::vector<Vector2> slotPositions;  // one build slot each, centred on the slot tray
    std::string buildingText = "BUILD";  // the mode button's label for each tool
    std::string removingText = "REMOVE";
    std::string rewardUsedText = "COINS DOUBLED";  // the DOUBLE COINS button once its video has paid
    float joystickRange = 0.5f;

    /// Reads and checks battle_hud.json; throws DataError naming the field.
    static BattleHudDef Load();
};

/// The parts of the interface that follow the battle once the archer is built.
struct BattleHudParts {
    BuildPanel* panel = nullptr;  // shows the build tools' state
    HurtVignette* hurt = nullptr; // shows the archer's hurts
};

/// Builds the interface and wires its widgets into `scene` and its buttons to `controller`.
BattleHudParts BuildBattleHud(const BattleHudDef& def, GameController& controller, GameController::SceneData& scene);
