// SPDX-License-Identifier: MIT
#pragma once
// The pause of the fight. The pause button, P or a controller's Start, and the window losing focus
// all open the one overlay, which holds game time: RESUME goes on where the fight was, MENU leaves for
// the menu as the back key does outside a wave (nothing is stored). The back key keeps its own rules.

#include "platform/scene.h"

class GameController;
class Joystick;

class PauseMenu : public Component {
public:
    // Wired by the scene.
    GameController* gameController = nullptr;
    Joystick* joystick = nullptr;
    GameObject* overlay = nullptr;

    bool paused() const { return paused_; }
    /// Holds the fight; only while it runs (the countdown, a wave), and once.
    void Pause();
    void Resume();
    /// Back to the menu, as the back key goes there.
    void Menu();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool InFight() const;
    bool paused_ = false;
};
