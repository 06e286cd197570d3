// SPDX-License-Identifier: MIT
#pragma once
// Registers the battle's templates: one per block kind and per enemy kind of the content, and the archer's.

#include "game/content/BattleContent.h"

void RegisterBattleTemplates(const BattleContent& content);
