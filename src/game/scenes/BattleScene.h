// SPDX-License-Identifier: MIT
#pragma once
// Assembly of the battle scene ("main"): world, arenas, HUD, archer and battle controller.

#include <vector>

#include "game/content/BattleContent.h"
#include "platform/scene.h"

struct BattleHudDef;

std::vector<SceneStep> BattleSceneSteps(const BattleContent& content, const BattleHudDef& hud);
