// SPDX-License-Identifier: MIT
#pragma once
// Haptics in the browser: navigator.vibrate where the browser has it (phones' browsers mostly do).

#include "engine/haptics/HapticsSystem.h"

namespace engine {

class WebHaptics final : public HapticDevice {
public:
    WebHaptics();
    bool Supported() const override { return supported_; }
    void Play(HapticType type) override;

private:
    bool supported_;
};

}  // namespace engine
