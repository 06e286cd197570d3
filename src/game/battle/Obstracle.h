// SPDX-License-Identifier: MIT
#pragma once
// A placed block. Zombies running into it wear it down; at no health left it breaks and stays broken.

#include "platform/scene.h"

class Collider;

class Obstracle : public Component {
public:
    GameObject* destroyEffect = nullptr;
    GameObject* mesh = nullptr;
    Collider* collider = nullptr;
    float health = 100;

    bool broken() const { return health <= 0; }

protected:
    void OnCollisionEnter(Collider* other) override;
};
