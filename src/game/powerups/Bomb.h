// SPDX-License-Identifier: MIT
#pragma once
// The bomb the bomb power-up leaves where the archer stood: three seconds after it is planted it
// goes off, hits every zombie within its radius once, and is gone.

#include "platform/scene.h"

class Bomb : public Component {
public:
    static constexpr float kFuseSeconds = 3;

    Template explosion;  // the blast effect left behind; template data
    float damage = 0;
    float radius = 0;
    bool vibration = false;

    /// Arms the bomb: `dmg` to each zombie within `rng` units when it goes off; `_vibration` asks
    /// for a medium-impact haptic on the blast. Called by the archer right after planting it.
    void Init(float dmg, float rng, bool _vibration);

private:
    Routine Explosion();
    void Blast();
};
