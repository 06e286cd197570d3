// SPDX-License-Identifier: MIT
#pragma once
// Sits on a blast's effect: when the effect shows (a bomb's explosion is left behind, a mine's blast
// is switched on), the screen shakes a little.

#include "platform/scene.h"

class BlastShake : public Component {
public:
    // Template data.
    float amplitude = 0.3f;  // scene units
    float seconds = 0.3f;

protected:
    void OnEnable() override;
};
