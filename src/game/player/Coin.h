// SPDX-License-Identifier: MIT
#pragma once
// A coin pickup that flies to the archer after a won level. Disabled until Abserb.

#include "platform/scene.h"

class Coin : public Component {
public:
    Ref<Transform> tPlayer;

    /// Starts the flight toward `player`: stores it and enables this component.
    void Abserb(Transform* player);

protected:
    void Update() override;
};
