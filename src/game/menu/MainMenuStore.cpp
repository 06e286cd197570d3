// SPDX-License-Identifier: MIT
// The store screen of the main menu: outfits browsed on the menu's archer model, power-up upgrades.
#include <algorithm>
#include <cmath>

#include "game/content/PowerupKinds.h"
#include "game/menu/MainMenu.h"
#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"
#include "platform/ui.h"

namespace {

constexpr float kUpgradeStep = 0.2f;
// An upgrade costs 250 coins per unit of factor already bought; the first one costs 25.
constexpr float kCostPerFactor = 250.0f;
constexpr int kFirstCost = 25;

// How much of row `id` is bought: 0 to 1.
float Upgraded(size_t id) {
    return GameSetup::instance()->Factor(PowerupOfStoreRow(static_cast<int>(id)).factorKey) - 1.0f;
}

int Balance() {
    return ProfileManager::instance()->CoinsCount();
}

}  // namespace

void MainMenu::ShowStore(bool state) {
    if (state) {
        ShowScreen(kStoreScreen);
        PowerupInfo();
        return;
    }
    ShowScreen(kMainScreen);
    currentCharacter = GameSetup::instance()->CurrentSkin();
    InstantiatePlayer();
}

void MainMenu::PowerupInfo() {
    const int balance = Balance();
    const size_t rows = std::min(powerups.size(), static_cast<size_t>(kUpgradeRows));
    for (size_t i = 0; i < rows; ++i) {
        PowerupItem& row = powerups[i];
        const float x = Upgraded(i);
        row.currentCost = x > 0 ? static_cast<int>(std::nearbyint(x * kCostPerFactor)) : kFirstCost;
        if (x < 1) {
            const bool affordable = balance >= row.currentCost;
            row.upgrade->SetInteractable(affordable);
            row.cost->color = affordable ? haveCoin : lessCoin;
            row.cost->text = std::to_string(row.currentCost);
        } else {
            row.cost->text = "FULL";
            row.upgrade->SetInteractable(false);
        }
        row.progress->fillAmount = x;
    }
}

// A full row is refused here too: its factor cannot rise, and its coins would be gone for nothing.
void MainMenu::PowerUpgrade(int id) {
    if (id < 0 || id >= std::min(static_cast<int>(powerups.size()), kUpgradeRows)) return;
    const auto row = static_cast<size_t>(id);
    const int balance = Balance();
    const int cost = powerups[row].currentCost;
    if (balance < cost || Upgraded(row) >= 1) return;
    {
        // The coins and the upgrade are stored together or not at all.
        ProtectedPrefs::Transaction purchase;
        ProfileManager::instance()->SetCoinsCount(balance - cost);
        GameSetup& setup = *GameSetup::instance();
        const char* key = PowerupOfStoreRow(id).factorKey;
        setup.SetFactor(key, setup.Factor(key) + kUpgradeStep);
    }
    PowerupInfo();
}

bool MainMenu::IsFull(int id) const {
    return id >= 0 && id < kUpgradeRows && Upgraded(static_cast<size_t>(id)) >= 1;
}

void MainMenu::RightArr() {
    const int last = static_cast<int>(skins.size()) - 1;
    if (currentCharacter < last) {
        ++currentCharacter;
        InstantiatePlayer();
    } else {
        currentCharacter = last;
    }
}

void MainMenu::LeftArr() {
    if (currentCharacter > 0) {
        --currentCharacter;
        InstantiatePlayer();
    } else {
        currentCharacter = 0;
    }
}

void MainMenu::PriceUpdate(Text* textPrice) {
    currentPrice = skins[static_cast<size_t>(currentCharacter)].price;
    if (currentCharacter < static_cast<int>(skins.size()) - 1) {
        leftArr->SetActive(currentCharacter > 0);
        rightArr->SetActive(true);
    } else {
        leftArr->SetActive(true);
        rightArr->SetActive(false);
    }
    if (!IsBuyed(currentCharacter) && currentPrice != 0) {
        textPrice->text = std::to_string(currentPrice);
        buyBtn->SetInteractable(Balance() >= currentPrice);
    } else if (currentCharacter == GameSetup::instance()->CurrentSkin()) {
        textPrice->text = "SELECTED";
        buyBtn->SetInteractable(false);
    } else {
        textPrice->text = "SELECT";
        buyBtn->SetInteractable(true);
    }
}

bool MainMenu::IsBuyed(int id) {
    return ProtectedPrefs::GetInt(SaveKeys::OwnedOutfit(id), 0) == ProtectedPrefs::OwnedMarker();
}

// An outfit the balance does not cover is neither bought nor selected: the balance never goes
// below 0 and the archer never wears an outfit that was not paid for.
void MainMenu::Buy() {
    const bool owned = IsBuyed(currentCharacter);
    const int balance = Balance();
    if (!owned && balance < currentPrice) return;
    // The selection, the coins and the outfit are stored together or not at all.
    ProtectedPrefs::Transaction purchase;
    GameSetup::instance()->SetCurrentSkin(currentCharacter);
    if (owned) return;
    ProfileManager::instance()->SetCoinsCount(balance - currentPrice);
    ProtectedPrefs::SetInt(SaveKeys::OwnedOutfit(currentCharacter), ProtectedPrefs::OwnedMarker());
}
