#pragma once
// The UI stage: a press on a button remembers it; a release over the same interactable button clicks it.
// A game controller's button clicks the button bound to it.

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    ~UiSystem() override;
    void StepUi() override;

private:
    void Press();
    void Release();
    void PadClicks();
    Engine& engine_;
};

}  // namespace engine
