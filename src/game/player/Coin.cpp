// SPDX-License-Identifier: MIT
#include "game/player/Coin.h"

void Coin::Abserb(Transform* player) {
    tPlayer = player;
    SetEnabled(true);
}

// It never stops by itself: touching the archer picks it up and destroys it.
void Coin::Update() {
    Transform* target = tPlayer.Get();
    if (!target) return;
    transform()->SetPosition(Math::Lerp(transform()->position(), target->position(), 2 * Time::deltaTime()));
}
