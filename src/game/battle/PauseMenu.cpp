// SPDX-License-Identifier: MIT
#include "game/battle/PauseMenu.h"

#include "game/battle/GameController.h"
#include "game/player/Joystick.h"
#include "platform/ui.h"

void PauseMenu::Start() {
    if (overlay) overlay->SetActive(false);
}

bool PauseMenu::InFight() const {
    if (!gameController) return false;
    GameState s = gameController->gameState();
    return s == GameState::COUNTING || s == GameState::SPAWNING || s == GameState::WAITING;
}

void PauseMenu::Pause() {
    if (paused_ || !InFight()) return;
    paused_ = true;
    Time::SetTimeScale(0);
    if (overlay) overlay->SetActive(true);
    EventSystem::SetButtonsUnder(overlay);
    // The press on RESUME must not steer the archer; in the fight the joystick is always on.
    if (joystick) joystick->CanControll(false);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(1);
    if (overlay) overlay->SetActive(false);
    EventSystem::SetButtonsUnder(nullptr);
    if (joystick) joystick->CanControll(true);
}

void PauseMenu::Menu() {
    Resume();
    if (gameController) gameController->MainMenu();
}

// A window that loses focus pauses the fight; coming back it stays paused until RESUME.
void PauseMenu::OnApplicationPause(bool paused) {
    if (paused) Pause();
}

// Leaving the battle by the back key while paused: the next scene runs at full time again.
void PauseMenu::OnDestroy() {
    if (!paused_) return;
    Time::SetTimeScale(1);
    EventSystem::SetButtonsUnder(nullptr);
}
