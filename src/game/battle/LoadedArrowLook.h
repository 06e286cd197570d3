// SPDX-License-Identifier: MIT
#pragma once
// While an ice or fire arrow is loaded for the next shot, the bow and that power-up's button show
// it in the arrow's colour; the look goes once the arrow is released or the archer is reset.

#include "game/player/BowType.h"
#include "platform/scene.h"

class PlayerController;

class LoadedArrowLook : public Component {
public:
    /// What shows one kind of special arrow; both hidden until it is loaded.
    struct Look {
        GameObject* onBow = nullptr;
        GameObject* onButton = nullptr;
    };
    // Wired by the scene.
    Look ice;
    Look fire;

    /// Follows the archer's loaded arrow from now on.
    void Watch(PlayerController& player);

private:
    void Show(BowType type);
    static void Show(const Look& look, bool shown);
};
