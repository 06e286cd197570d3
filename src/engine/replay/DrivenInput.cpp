// SPDX-License-Identifier: MIT
#include "engine/replay/DrivenInput.h"

#include "engine/core/Engine.h"

namespace engine {

DrivenInput::DrivenInput(Engine& engine, std::function<DrivenFrame()> driver)
    : engine_(engine), driver_(std::move(driver)) {
    engine_.input().devicesIgnored = true;
}

// Sets the flag to false outright, whatever it was before construction.
DrivenInput::~DrivenInput() { engine_.input().devicesIgnored = false; }

void DrivenInput::ReadInput() {
    // Called once per input stage; an empty std::function would throw here.
    DrivenFrame frame = driver_();
    engine_.input().Set(frame.pointer, frame.back);
}

}  // namespace engine
