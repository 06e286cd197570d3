// SPDX-License-Identifier: MIT
#pragma once
// The screen's edges flash red for a moment when the archer is hurt; below 30 health the red
// stays, beating, with a "LOW HEALTH" line, until the archer heals or the fight is over.

#include "platform/scene.h"

class GameController;
class Image;
class PlayerController;

class HurtVignette : public Component {
public:
    static constexpr float kLowHealth = 30;  // of the full 100

    // Wired by the scene.
    GameController* gameController = nullptr;
    Image* vignette = nullptr;     // over the whole screen, clear in the middle; its alpha is the strongest red
    GameObject* warning = nullptr; // the low-health line

    /// Follows the archer's health from now on.
    void Watch(PlayerController& player);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void HealthChanged(float health);
    bool Low() const;
    float Strength() const;
    float health_ = 100;
    float hurtAt_ = -1;  // game time of the last hit; below 0: none yet
    float fullAlpha_ = 1;
};
