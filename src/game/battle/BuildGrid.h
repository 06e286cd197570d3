// SPDX-License-Identifier: MIT
#pragma once
// The faint 2-unit grid over the build area, shown only while the player builds.

#include "platform/scene.h"

class GameController;

class BuildGrid : public Component {
public:
    GameObject* lines = nullptr;

    /// The battle whose build phase shows the grid; wired by the arena's builder.
    void SetController(GameController* controller) { controller_ = controller; }

protected:
    void LateUpdate() override;

private:
    GameController* controller_ = nullptr;
};
