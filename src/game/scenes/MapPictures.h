// SPDX-License-Identifier: MIT
#pragma once
// The pictures of the progress map's areas, painted by the game from each area's scene (sky,
// ground, one kind of feature) and registered as pictures named MapPictureName(area); a renderer
// paints them when it first shows them.

#include <string>
#include <vector>

#include "game/content/MenuContent.h"

std::string MapPictureName(const MapAreaDef& area);
/// Registers one picture per area.
void RegisterMapPictures(const std::vector<MapAreaDef>& areas);
