// SPDX-License-Identifier: MIT
#pragma once
// Input from a player inside the program (the playtesting bot): once a frame, at the input stage,
// the driver says where the pointer is held and whether back is pressed, and the window's own
// devices are not used. Add it before a ReplayRecorder, so that what it drives is recorded.

#include <functional>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "platform/math.h"

namespace engine {

class Engine;

struct DrivenFrame {
    std::optional<Vector2> pointer;  // screen pixels, origin bottom-left; empty: released
    bool back = false;
};

class DrivenInput final : public EngineSystem {
public:
    DrivenInput(Engine& engine, std::function<DrivenFrame()> driver);
    ~DrivenInput() override;
    void ReadInput() override;

private:
    Engine& engine_;
    std::function<DrivenFrame()> driver_;
};

}  // namespace engine
