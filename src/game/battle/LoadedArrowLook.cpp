// SPDX-License-Identifier: MIT
#include "game/battle/LoadedArrowLook.h"

#include "game/player/PlayerController.h"

// Shows the player's current bow type at once, then follows each change.
void LoadedArrowLook::Watch(PlayerController& player) {
    player.bowLoaded.Subscribe(this, [this](BowType type) { Show(type); });
    Show(player.bowType());
}

void LoadedArrowLook::Show(BowType type) {
    // Both looks are set every time, so fire hides ice and any other type hides both.
    Show(ice, type == BowType::Ice);
    Show(fire, type == BowType::Fire);
}

void LoadedArrowLook::Show(const Look& look, bool shown) {
    for (GameObject* o : {look.onBow, look.onButton})
        if (o) o->SetActive(shown);
}
