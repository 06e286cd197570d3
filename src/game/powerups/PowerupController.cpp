// SPDX-License-Identifier: MIT
#include "game/powerups/PowerupController.h"

#include <algorithm>
#include <array>

#include "game/profile/GameSetup.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace {

using P = PowerupController;
// The nine rows a battle's three power-ups are drawn from.
constexpr std::array<std::array<int, 3>, 9> kRows = {{
    {P::ICEBOW, P::FIREBOW, P::HEALING},
    {P::BOMB, P::FIREBOW, P::HEALING},
    {P::BOMB, P::ICEBOW, P::HEALING},
    {P::BOMB, P::ICEBOW, P::FIREBOW},
    {P::FIREBOW, P::HEALING, P::FREEZ},
    {P::BOMB, P::ICEBOW, P::EXPLORE},
    {P::BOMB, P::HEALING, P::FREEZ},
    {P::BOMB, P::FIREBOW, P::FREEZ},
    {P::ICEBOW, P::HEALING, P::EXPLORE},
}};

}  // namespace

void PowerupController::Awake() {
    gameController = gameObject()->GetComponent<PowerupBattle>();
    if (GameObject* player = GameObject::FindWithTag("Player")) playerController = player->GetComponent<PowerupArcher>();
    LoadLevel();
}

PowerupController::Slot PowerupController::At(int id) {
    switch (id) {
        case HEALING: return {healCooldown, healFactor, kPowerupKinds[HEALING].rate, healing, healingValue, healingImg};
        case BOMB: return {bombCooldown, bombFactor, kPowerupKinds[BOMB].rate, bomb, bombValue, bombImg};
        case ICEBOW: return {icebowCooldown, icebowFactor, kPowerupKinds[ICEBOW].rate, icebow, icebowValue, icebowImg};
        case FIREBOW: return {firebowCooldown, firebowFactor, kPowerupKinds[FIREBOW].rate, firebow, firebowValue, firebowImg};
        case FREEZ: return {freezCooldown, freezFactor, kPowerupKinds[FREEZ].rate, freez, freezValue, freezImg};
        default: return {exploreCooldown, exploreFactor, kPowerupKinds[EXPLORE].rate, explore, exploreValue, exploreImg};
    }
}

void PowerupController::LoadLevel() {
    for (int id = 0; id < kCount; ++id) {
        Slot s = At(id);
        if (s.button) s.button->SetInteractable(false);
        s.charge = 0;
    }
    const GameSetup& setup = *GameSetup::instance();
    for (const PowerupKind& kind : kPowerupKinds) At(kind.id).factor = setup.Factor(kind.factorKey);
    ShowRow(Random::Range(0, static_cast<int>(kRows.size())));
    StartRoutine(Timer());
}

// A game controller presses the shown buttons by their place on the bar, whichever power-ups they are.
void PowerupController::ShowRow(int draw) {
    static constexpr PadButton kPads[] = {PadButton::West, PadButton::North, PadButton::RightShoulder};
    const auto& row = kRows[static_cast<size_t>(draw)];
    size_t place = 0;
    for (int id = 0; id < kCount; ++id) {
        bool shown = std::find(row.begin(), row.end(), id) != row.end();
        Button* b = At(id).button;
        if (!b) continue;
        b->gameObject()->SetActive(shown);
        if (shown && place < std::size(kPads)) b->BindGamepad(kPads[place++]);
    }
}

bool PowerupController::IsOver() const {
    const PowerupBattle* gc = gameController.Get();
    return gc && gc->gameState() == GameState::GAMEOVER;
}

// Nothing charges while blocks are placed or once the battle is lost.
Routine PowerupController::Timer() {
    for (;;) {
        const PowerupBattle* gc = gameController.Get();
        if (gc && gc->gameState() != GameState::CREATING && gc->gameState() != GameState::GAMEOVER) Recharge();
        co_await WaitForSeconds(1);
    }
}

// Hidden power-ups charge too. A charge that passes 1 is capped and ready; exactly 1 is not yet.
void PowerupController::Recharge() {
    for (int id = 0; id < kCount; ++id) {
        Slot s = At(id);
        s.charge += s.rate * s.factor;
        if (s.value) s.value->fillAmount = s.charge;
    }
    for (int id = 0; id < kCount; ++id) {
        Slot s = At(id);
        if (s.charge <= 1) continue;
        s.charge = 1;
        if (s.button) s.button->SetInteractable(true);
        if (s.img) s.img->SetEnabled(false);
    }
}

void PowerupController::UsePowerup(int id) {
    if (IsOver() || id < 0 || id >= kCount) return;
    Fire(id);
    // The fill keeps showing full until the next pass shows the emptied charge.
    Slot s = At(id);
    s.charge = 0;
    if (s.button) s.button->SetInteractable(false);
    if (s.img) s.img->SetEnabled(true);
}

// Without an archer the power-up has no effect; the bar still empties it.
void PowerupController::Fire(int id) {
    PowerupArcher* player = playerController.Get();
    if (!player) return;
    switch (id) {
        case HEALING: player->Healing(healingFactor * healFactor); break;
        case BOMB: player->PlantBomb(bombDamage * bombFactor, bombRange * bombRange); break;
        case ICEBOW: player->IceBow(icebowDamage * icebowFactor, icebowFactor * icebowRange); break;
        case FIREBOW: player->FireBow(firebowDamage * firebowFactor, firebowFactor * firebowRange); break;
        case FREEZ: player->PlantMine(freezRange * freezFactor, 1); break;
        case EXPLORE: player->PlantMine(exploreRange * exploreFactor, 0); break;
        default: break;
    }
}
