// SPDX-License-Identifier: MIT
#pragma once
// Assembly of the loaded-arrow look: for the ice and the fire arrow, a glowing arrow on the archer's
// bow and a ring round the power-up's button, each in the colour of that power-up's button.

#include "game/content/PowerupContent.h"

class PlayerController;
class PowerupController;

void BuildLoadedArrowLook(PlayerController& archer, const PowerupController& bar, const PowerupsDef& content);
