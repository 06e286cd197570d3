// SPDX-License-Identifier: MIT
#pragma once
// Asks the browser for leave to show notifications the first time a reminder is scheduled during
// a visit (the first claim of a daily reward), not before: browsers turn down pages that ask at once.

#include "engine/core/EngineSystem.h"

namespace engine {

class WebNotificationPermission final : public EngineSystem {
public:
    void RunCallbacks() override;

private:
    bool seen_ = false;
    bool asked_ = false;
    int newest_ = 0;  // the newest reminder's id at the last look
};

}  // namespace engine
