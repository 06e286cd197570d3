// SPDX-License-Identifier: MIT
#pragma once
// The UI stage: a press on a button remembers it; a release over the same interactable button clicks it,
// over the same non-interactable one tells it it was refused.
// A game controller's button clicks the button bound to it.

#include "engine/core/EngineSystem.h"
#include "engine/ui/Pictures.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace engine {

class Engine;

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    void StepUi() override;
    /// The button the pointer went down on and has not yet been released from, if it still exists.
    const Button* pressed() const { return pressed_.Get(); }
    /// The pictures the game registered with this engine.
    PictureStore& pictures() { return pictures_; }
    /// Paints the pictures that active images show, ahead of the frame that draws them.
    void PaintShownPictures();
    /// While set, only buttons under `root` take presses; empty: every button.
    void SetButtonsUnder(GameObject* root) { buttonsUnder_ = root; }

private:
    void Press();
    void Release();
    void Refuse();
    void PadClicks();
    bool Reachable(const Button& b) const;
    Engine& engine_;
    Ref<GameObject> buttonsUnder_;
    Ref<Button> pressed_;
    Ref<Button> refused_;  // pressed while not interactable
    PictureStore pictures_;
};

}  // namespace engine
