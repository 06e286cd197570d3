// SPDX-License-Identifier: MIT
#pragma once
// Assembly of the menu scene (scene 0): the stage with the archer model on its turntable, and the
// canvas whose screens the "menu" controller switches.

#include <vector>

#include "game/content/MenuContent.h"
#include "game/content/OutfitContent.h"
#include "game/profile/AudiosManager.h"
#include "platform/scene.h"

/// `content`, `outfits` and `sounds` (the sound table) must outlive every load of the scene. Throws
/// DataError when an outfit names a part the archer model lacks.
std::vector<SceneStep> MenuSceneSteps(const MenuContent& content, const std::vector<OutfitDef>& outfits,
                                      const std::vector<SoundGroup>& sounds);
