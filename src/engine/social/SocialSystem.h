// SPDX-License-Identifier: MIT
#pragma once
// The social-network service of the desktop: initialisation completes in the outside-callbacks stage
// of the frame that asked for it; everything is recorded in the log and the trace.

#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class SocialSystem final : public EngineSystem {
public:
    explicit SocialSystem(Engine& engine) : engine_(engine) {}

    bool initialized() const { return initialized_; }
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    void RunCallbacks() override;

private:
    Engine& engine_;
    bool initialized_ = false;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
