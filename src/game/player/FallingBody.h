// SPDX-License-Identifier: MIT
#pragma once
// A body that falls over where it stands once shown, backwards, and then lies there.

#include "platform/scene.h"

class FallingBody : public Component {
public:
    float seconds = 0.6f;  // scene data: how long the fall takes

    /// How far it has fallen: 0 upright, 1 lying.
    float fallen() const { return fallen_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Quaternion upright_ = Math::Identity();
    float fallen_ = 0;
};
