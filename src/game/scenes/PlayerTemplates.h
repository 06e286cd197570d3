// SPDX-License-Identifier: MIT
#pragma once
// The archer's templates: the arrow and its ice and fire bursts, the coin and health pickups that
// zombies leave and the hit and victory effects; and the names of the planted bomb, the mines and
// the bomb's blast (built by PowerupTemplates).

#include "game/content/PowerupContent.h"

struct ArrowDef;

namespace templates {
inline constexpr const char* kArrow = "arrow";
inline constexpr const char* kIceBurst = "iceBurst";
inline constexpr const char* kFireBurst = "fireBurst";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kHealth = "health";
inline constexpr const char* kBloodEffect = "bloodEffect";
inline constexpr const char* kVictoryEffect = "victoryEffect";
inline constexpr const char* kBomb = "bomb";
inline constexpr const char* kFreezeMine = "mineFreeze";
inline constexpr const char* kExplosiveMine = "mineExplosive";
inline constexpr const char* kBombExplosion = "bombExplosion";
}  // namespace templates

void RegisterPlayerTemplates(const ArrowDef& arrow, const PowerupsDef& content);
