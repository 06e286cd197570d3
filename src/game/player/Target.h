// SPDX-License-Identifier: MIT
#pragma once
// The archer's detection sphere: zombies that come within range join the archer's target list and
// start running at it; zombies that leave the sphere leave the list.

#include "platform/scene.h"

class PlayerController;

class Target : public Component {
public:
    /// The archer this sphere reports to: found on its own object or the nearest ancestor.
    Ref<PlayerController> playerController;

protected:
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
