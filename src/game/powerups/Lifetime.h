// SPDX-License-Identifier: MIT
#pragma once
// Removes its own object `lifetime` seconds after its first frame (0: at the end of that frame).

#include "platform/scene.h"

class Lifetime : public Component {
public:
    float lifetime = 0;  // seconds; template data

protected:
    void Start() override;
};
