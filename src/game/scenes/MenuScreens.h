// SPDX-License-Identifier: MIT
#pragma once
// The screens of the menu's canvas, for the menu scene's assembly: each builder fills its own panel,
// whose name is the one the "menu" controller shows ("MainScreen", "RewardPanel", "StorePanel").

#include <vector>

#include "game/content/MenuContent.h"
#include "game/content/OutfitContent.h"

class Animation;
class Button;
class GameObject;
class MainMenu;
class MenuNotice;
class ParticleSystem;
class Transform;

/// What the steps of the menu's assembly hand to each other.
struct MenuBuild {
    const MenuContent* content = nullptr;
    const std::vector<OutfitDef>* outfits = nullptr;
    GameObject* archerModel = nullptr;
    Animation* sky = nullptr;
    MainMenu* menu = nullptr;
    Transform* canvas = nullptr;
    Button* storeButton = nullptr;  // the main screen's; the store adds its own binding
    Button* rewardButton = nullptr;  // the main screen's
    ParticleSystem* sparkle = nullptr;  // on the archer model: a purchase's celebration
    MenuNotice* notice = nullptr;       // over every screen, built last
};

/// The coin balance over every screen.
void BuildTopBar(MenuBuild& b);
/// The short message over every screen (MenuNotice), from the "top" layout.
void BuildNotice(MenuBuild& b);
void BuildMainScreen(MenuBuild& b, Transform* panel);
void BuildRewardScreen(MenuBuild& b, Transform* panel);
void BuildStoreScreen(MenuBuild& b, Transform* panel);
