// SPDX-License-Identifier: MIT
#pragma once
// Tells the player, on every screen that carries one, while progress cannot be saved: the banner
// shows while the store holds changes it could not write (another program holds the save, the disk
// is full) and goes once they are written.

#include "platform/scene.h"

class SaveNotice : public Component {
public:
    GameObject* banner = nullptr;  // scene data

protected:
    void Start() override;
    void Update() override;

private:
    void Follow();
};
