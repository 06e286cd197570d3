#pragma once
// Assembly of the battle scene's archer: mover, model, animator, detection sphere, effects, health
// bar over its head, launch points, templates and one outfit record per entry of outfits.json.

#include <vector>

#include "game/scenes/OutfitContent.h"

class Joystick;
class PlayerController;

/// Throws DataError when an outfit names a part the archer model lacks.
PlayerController* BuildArcher(const std::vector<OutfitDef>& outfits, Joystick* joystick);
