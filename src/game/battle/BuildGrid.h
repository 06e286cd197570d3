// SPDX-License-Identifier: MIT
#pragma once
// The faint 2-unit grid over the build area, shown only while the player builds.

#include "platform/scene.h"

class GameController;

class BuildGrid : public Component {
public:
    GameObject* lines = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    GameController* controller_ = nullptr;
};
