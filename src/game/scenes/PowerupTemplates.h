// SPDX-License-Identifier: MIT
#pragma once
// The templates the power-ups plant: the bomb with its burning fuse and its blast, and the freeze
// and explosive mines with the blast each keeps hidden until a zombie sets it off.

#include "game/content/PowerupContent.h"

void RegisterPowerupTemplates(const PowerupsDef& content);
