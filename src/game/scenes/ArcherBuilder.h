// SPDX-License-Identifier: MIT
#pragma once
// Assembly of the battle scene's archer: mover, model, animator, detection sphere, effects, health
// bar over its head, launch points, templates and one outfit record per entry of outfits.json.

#include <string>
#include <vector>

#include "game/content/OutfitContent.h"

class Joystick;
class PlayerController;
class Transform;

/// The part named `name` anywhere below `root` of a model (parts may nest); null when absent.
Transform* FindPart(Transform* root, const std::string& name);

/// Throws DataError when an outfit names a part the archer model lacks.
PlayerController* BuildArcher(const std::vector<OutfitDef>& outfits, Joystick* joystick);
