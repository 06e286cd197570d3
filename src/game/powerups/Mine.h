// SPDX-License-Identifier: MIT
#pragma once
// A mine the archer plants: it lies armed until the first zombie walks into it, then freezes
// (a freeze mine) or hits (an explosive mine) every zombie within its radius, once, and goes.

#include "platform/scene.h"

class Collider;
class MeshRenderer;

class Mine : public Component {
public:
    static constexpr int kFreeze = 1;          // any other type is explosive
    static constexpr float kFreezeSeconds = 10;
    static constexpr float kBlastDamage = 100;
    static constexpr float kRemoveAfter = 3.5f;  // seconds the blast effect plays

    // Template data.
    GameObject* explosion = nullptr;  // inactive until the blast; spread to the radius by Init
    MeshRenderer* mesh = nullptr;
    Collider* coll = nullptr;         // the trigger volume a zombie walks into

    float radius = 0;
    bool vibration = false;
    int minetype = 0;

    /// Arms the mine with blast radius `rng`; `_type` 1 freezes, anything else hits; `_vibration`
    /// asks for a medium-impact haptic on the blast. Called by the archer right after planting it.
    void Init(float rng, bool _vibration, int _type);

protected:
    void OnTriggerEnter(Collider* other) override;

private:
    void Explosion();
};
