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
    gameController_ = gameObject()->GetComponent<PowerupBattle>();
    LoadLevel();
}

void PowerupController::SetButton(int id, Button* button, Image* fill, Image* overlay) {
    Slot& s = slots_[Index(id)];
    s.button = button;
    s.value = fill;
    s.img = overlay;
}

void PowerupController::LoadLevel() {
    for (Slot& s : slots_) {
        if (s.button) s.button->SetInteractable(false);
        s.charge = 0;
    }
    const GameSetup& setup = *GameSetup::instance();
    for (const PowerupKind& kind : kPowerupKinds) slots_[Index(kind.id)].factor = setup.Factor(kind.factorKey);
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
        Button* b = ButtonOf(id);
        if (!b) continue;
        b->gameObject()->SetActive(shown);
        if (shown && place < std::size(kPads)) b->BindGamepad(kPads[place++]);
    }
}

bool PowerupController::IsOver() const {
    const PowerupBattle* gc = gameController_.Get();
    return gc && gc->gameState() == GameState::GAMEOVER;
}

// Nothing charges while blocks are placed or once the battle is lost.
Routine PowerupController::Timer() {
    for (;;) {
        const PowerupBattle* gc = gameController_.Get();
        if (gc && gc->gameState() != GameState::CREATING && gc->gameState() != GameState::GAMEOVER) Recharge();
        co_await WaitForSeconds(1);
    }
}

// Hidden power-ups charge too. A charge that passes 1 is capped and ready; exactly 1 is not yet.
void PowerupController::Recharge() {
    for (const PowerupKind& kind : kPowerupKinds) {
        Slot& s = slots_[Index(kind.id)];
        s.charge += kind.rate * s.factor;
        if (s.value) s.value->fillAmount = s.charge;
    }
    for (Slot& s : slots_) {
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
    Slot& s = slots_[Index(id)];
    s.charge = 0;
    if (s.button) s.button->SetInteractable(false);
    if (s.img) s.img->SetEnabled(true);
}

// Without an archer the power-up has no effect; the bar still empties it.
void PowerupController::Fire(int id) {
    PowerupArcher* player = playerController_.Get();
    if (!player) return;
    const PowerupTuningDef& t = tuning_;
    const float f = Factor(id);
    switch (id) {
        case HEALING: player->Healing(t.healingFactor * f); break;
        case BOMB: player->PlantBomb(t.bombDamage * f, t.bombRange * t.bombRange); break;
        case ICEBOW: player->IceBow(t.icebowDamage * f, f * t.icebowRange); break;
        case FIREBOW: player->FireBow(t.firebowDamage * f, f * t.firebowRange); break;
        case FREEZ: player->PlantMine(t.freezRange * f, 1); break;
        case EXPLORE: player->PlantMine(t.exploreRange * f, 0); break;
        default: break;
    }
}
