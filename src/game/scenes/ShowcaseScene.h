// SPDX-License-Identifier: MIT
#pragma once
// A look at the renderer and the UI before the battle is assembled: an arena with walls, blocks,
// the archer, zombies and a boss, and a HUD with labels, a progress bar and power-up buttons.

#include <vector>

#include "platform/scene.h"

std::vector<SceneStep> ShowcaseScene();
