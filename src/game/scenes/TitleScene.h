#pragma once
// Assembly of the start screen (scene 0) until the full main menu is built.

#include <vector>

#include "platform/scene.h"

std::vector<SceneStep> TitleSceneSteps();
