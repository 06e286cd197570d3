/*
 * Keeps the coin label in step with the profile's balance from Start until OnDestroy, and on the
 * first press of play starts loading the battle scene, with a routine that copies the load's
 * progress to the bar each frame.
 */
#include "game/menu/TitleScreen.h"

#include <string>

#include "game/profile/ProfileManager.h"
#include "platform/ui.h"

void TitleScreen::Start() {
    if (loadingPanel) loadingPanel->SetActive(false);
    if (!ProfileManager::instance) return;
    ProfileManager::instance->CoinsUpdate.Subscribe(this, &TitleScreen::CoinUpdate);
    // Fills the label at once, without waiting for the next change of the balance.
    CoinUpdate(ProfileManager::instance->CoinsCount());
}

void TitleScreen::OnDestroy() {
    if (ProfileManager::instance) ProfileManager::instance->CoinsUpdate.Unsubscribe(this);
}

void TitleScreen::CoinUpdate(int coins) {
    if (Text* label = coinsLabel.Get()) label->text = std::to_string(coins);
}

// A second press while the battle loads does nothing.
void TitleScreen::Play() {
    if (loading_) return;
    loading_ = true;
    if (playButton) playButton->SetInteractable(false);
    StartRoutine(Loading(SceneManager::LoadSceneAsync("main")));
}

Routine TitleScreen::Loading(std::shared_ptr<const AsyncOperation> op) {
    if (!op) co_return;
    if (loadingPanel) loadingPanel->SetActive(true);
    while (!op->isDone) {
        if (loadingBar) loadingBar->fillAmount = op->progress;
        co_await WaitForNextFrame{};
    }
}
