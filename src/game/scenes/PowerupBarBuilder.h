// SPDX-License-Identifier: MIT
#pragma once
// The battle screen's power-up bar: six round buttons in a row, each with its icon, a dark overlay
// while it charges and a ring that fills with the charge; and the bar's PowerupController on the
// battle controller's object.

#include "game/content/PowerupContent.h"

class GameObject;
class PowerupController;
class Transform;

PowerupController* BuildPowerupBar(GameObject* controllerObject, Transform* battleView, const PowerupsDef& content);
