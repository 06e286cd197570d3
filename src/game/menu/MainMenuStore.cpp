// The store screen of the main menu: outfits browsed on the menu's archer model, power-up upgrades.
#include "game/menu/MainMenu.h"

#include "game/profile/GameSetup.h"

void MainMenu::ShowStore(bool state) {
    if (state) {
        ShowScreen(kStoreScreen);
        return;
    }
    ShowScreen(kMainScreen);
    currentCharacter = GameSetup::instance->CurrentSkin();
    InstantiatePlayer();
}
