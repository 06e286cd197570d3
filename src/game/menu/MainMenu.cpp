// SPDX-License-Identifier: MIT
#include "game/menu/MainMenu.h"

#include "game/menu/TextFill.h"

#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

const char* const kBattleScene = "main";
const char* const kSkyClip = "Sky";
constexpr float kSkySpeed = 0.3f;
// Level 55 falls in area 6 (55 / 8), and SetProgress also shows the area after it, so `maps` must
// reach index 7.
constexpr int kLastMappedLevel = 55;
// The bar's step per level of an area: the eighth level shows 0.84, never a full bar.
constexpr float kFillPerLevel = 0.14f;

}  // namespace

void MainMenu::Awake() {
    ReadMuteState();
    if (animation)
        if (AnimationState* sky = (*animation)[kSkyClip]) sky->speed = kSkySpeed;
    ReadRewardState();
    currentLevel = ProtectedPrefs::HasKey(SaveKeys::kLevel) ? ProtectedPrefs::GetInt(SaveKeys::kLevel, 0) : 0;
    ProfileManager::instance()->CoinsUpdate.Subscribe(this, &MainMenu::CoinUpdate);
}

// Only a stored 1 means muted; with nothing stored the sound is on. One switch shows at a time,
// the one that changes the current state.
void MainMenu::ReadMuteState() {
    const bool muted = ProtectedPrefs::GetInt(SaveKeys::kMute, 0) == 1;
    ProfileManager::instance()->SetMute(muted);
    mute->SetActive(!muted);
    unmute->SetActive(muted);
}

void MainMenu::Start() {
    CoinUpdate(ProfileManager::instance()->CoinsCount());
    StartRewardCheck();
    SetProgress();
    ShowLevel();
    // Set before InstantiatePlayer, which picks the pieces to show by this index.
    currentCharacter = GameSetup::instance()->CurrentSkin();
    InstantiatePlayer();
}

// The back key leaves the game from the menu (on a phone: back to the home screen). Only a press
// made here counts: a key still held from the battle that brought the player back must not quit.
void MainMenu::Update() {
    if (Input::BackKeyDown()) Application::Quit();
}

// Ends the subscription made in Awake, so that no coin change calls a destroyed menu. The manager
// is checked first because it may be gone by now.
void MainMenu::OnDestroy() {
    if (ProfileManager::instance()) ProfileManager::instance()->CoinsUpdate.Unsubscribe(this);
}

void MainMenu::CoinUpdate(int count) { coinsCount->text = std::to_string(count); }

void MainMenu::SetProgress() {
    const int level = currentLevel;
    if (level < 0 || level > kLastMappedLevel) return;
    const int area = level / kLevelsPerArea;
    const auto k = static_cast<size_t>(area);
    map1->sprite = maps[k].mapSprite;
    map2->sprite = maps[k + 1].mapSprite;
    levelProgress->color = maps[k].mapColor;
    const int place = level - kLevelsPerArea * area;
    // Level 10 is place 2 of area 1 and fills 0.14. Places 0 and 1 both show an empty bar; without
    // its own case, place 0 would give -0.14.
    levelProgress->fillAmount = place == 0 ? 0.0f : kFillPerLevel * static_cast<float>(place - 1);
}

void MainMenu::ShowLevel() {
    if (!playLevel || currentLevel < 0 || currentLevel > kLastMappedLevel) return;
    // Levels are stored from 0 but shown from 1: level 0 reads "PLAY 1" with the default text.
    playLevel->text = Fill(playLevelText, "level", std::to_string(currentLevel + 1));
}

// An index that matches no outfit leaves every piece off.
void MainMenu::InstantiatePlayer() {
    for (size_t i = 0; i < skins.size(); ++i)
        for (GameObject* piece : skins[i].cloth) piece->SetActive(static_cast<int>(i) == currentCharacter);
}

void MainMenu::Play() { StartRoutine(LoadAsyncScene()); }

Routine MainMenu::LoadAsyncScene() {
    auto load = SceneManager::LoadSceneAsync(kBattleScene);
    // With no load to follow, the routine ends and the bar stays as it was.
    if (!load) co_return;
    while (!load->isDone) {
        progress->fillAmount = load->progress;
        co_await WaitForNextFrame{};
    }
}

void MainMenu::Mute(bool muted) {
    ProfileManager::instance()->SetMute(muted);
    // Stored as the 1 or 0 that ReadMuteState reads at the next start of the menu.
    ProtectedPrefs::SetInt(SaveKeys::kMute, muted ? 1 : 0);
}

void MainMenu::Wait(float seconds, std::function<void()> action) { StartRoutine(_wait(seconds, std::move(action))); }

// `action` is taken by value so that the routine keeps its own copy through the wait; a reference
// could outlive the caller's object. It must not be empty, as it is called unchecked.
Routine MainMenu::_wait(float seconds, std::function<void()> action) {
    co_await WaitForSeconds{seconds};
    action();
}

void MainMenu::ShowScreen(int screen) { menuAnimator->SetInteger("Menu", screen); }
