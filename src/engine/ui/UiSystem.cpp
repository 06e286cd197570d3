// SPDX-License-Identifier: MIT
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/render/Registry.h"
#include "engine/ui/UiHit.h"

namespace engine {

// Turns pointer and controller input into button events. Press stores the button under the pointer
// as pressed, refused or neither, and Release settles it with a second hit test. The press is
// handled before the release, so a tap that begins and ends within one frame still clicks.
// Controller buttons skip the hit test and search the registered buttons instead.
void UiSystem::StepUi() {
    const InputState& in = engine_.input();
    if (in.down) Press();
    if (in.up) Release();
    if (in.padDown) PadClicks();
}

void UiSystem::PadClicks() {
    const InputState& in = engine_.input();
    const auto bound = Registry<Button>::All();  // a click may make or destroy buttons
    for (PadButton pad : {PadButton::South, PadButton::East, PadButton::West, PadButton::North,
                          PadButton::RightShoulder, PadButton::Back, PadButton::Start}) {
        if (!in.PadDown(pad)) continue;
        // Walks from the last registered button back, so the later one wins when two share a
        // binding.
        for (auto it = bound.rbegin(); it != bound.rend(); ++it) {
            Button* b = *it;
            if (b->gamepadButton() != pad || !b->interactable() || !b->isActiveAndEnabled()) continue;
            // While a modal holds the input, only buttons beneath it can answer.
            if (in.captured() && !b->transform()->IsChildOf(in.modal.Get()->transform())) continue;
            if (!Reachable(*b)) continue;
            // The top button takes the press, unless it has only just been shown.
            if (b->TakesPressesNow()) {
                TraceLine("click").Str("button", b->gameObject()->name);
                b->onClick.Invoke();
            }
            // The search ends here even if the press was not taken, so it cannot fall through to a
            // button underneath.
            break;
        }
    }
}

void UiSystem::Press() {
    Button* b = HitTest(engine_.input().position).button;
    const bool live = b && b->isActiveAndEnabled() && Reachable(*b);
    // Both are assigned on each press, so a press on empty space clears whatever was remembered.
    pressed_ = (live && b->TakesPressesNow()) ? b : nullptr;
    refused_ = (live && !b->interactable()) ? b : nullptr;
}

bool UiSystem::Reachable(const Button& b) const {
    const GameObject* root = buttonsUnder_.Get();
    // Without a root every button is reachable.
    return !root || b.transform()->IsChildOf(root->transform());
}

void UiSystem::Release() {
    Refuse();
    Button* pressed = pressed_.Get();
    // Cleared before the checks and the callback, so no outcome leaves an old press behind and the
    // click handler already sees none.
    pressed_.Reset();
    if (!pressed || !pressed->interactable() || !pressed->isActiveAndEnabled()) return;
    // Sliding off the button before letting go cancels the click.
    if (HitTest(engine_.input().position).button != pressed) return;
    TraceLine("click").Str("button", pressed->gameObject()->name);
    pressed->onClick.Invoke();
}

// A button that came back to life between the press and the release was not refused.
void UiSystem::Refuse() {
    Button* refused = refused_.Get();
    refused_.Reset();
    if (!refused || refused->interactable() || !refused->isActiveAndEnabled()) return;
    if (HitTest(engine_.input().position).button != refused) return;
    refused->onRefused.Invoke();
}

void UiSystem::PaintShownPictures() {
    for (const auto& object : engine_.objects())
        if (const Image* image = object->GetComponent<Image>(); image && image->isActiveAndEnabled())
            pictures_.PaintAhead(image->sprite);
}

}  // namespace engine
