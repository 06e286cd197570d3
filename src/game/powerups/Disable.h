// SPDX-License-Identifier: MIT
#pragma once
// Hides its own object `timer` seconds after its first frame, once in the component's life.

#include "platform/scene.h"

class Disable : public Component {
public:
    float timer = 0.5f;  // seconds; template data

protected:
    void Start() override;

private:
    Routine HideLater();
};
