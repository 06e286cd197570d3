// SPDX-License-Identifier: MIT
#pragma once
// Builds a zombie or boss from its kind: body, collider, navigation agent, animations, effects and,
// for a boss, the health bar over its head.

#include "game/content/BattleContent.h"
#include "platform/scene.h"

/// The template name of the one-shot effect `effect` of effects.json (blood, death).
std::string EffectTemplateName(const std::string& effect);

/// Registers one template per enemy kind and one per one-shot effect they leave.
void RegisterEnemyTemplates(const std::vector<EnemyDef>& enemies);
