// SPDX-License-Identifier: MIT
#pragma once
// The haptics facility: a device that plays haptics, chosen when the engine is set up. The desktop
// device answers "not supported"; tests install a recording device of their own.

#include <memory>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "platform/haptics.h"

namespace engine {

class Engine;

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual bool Supported() const = 0;
    /// Called only when Supported() answers true.
    virtual void Play(HapticType type) = 0;
};

/// The desktop has no haptics.
class DesktopHaptics final : public HapticDevice {
public:
    bool Supported() const override { return false; }
    void Play(HapticType /*type*/) override {}
};

std::string_view HapticName(HapticType type);

class HapticsSystem final : public EngineSystem {
public:
    HapticsSystem() : device_(std::make_unique<DesktopHaptics>()) {}

    static HapticsSystem* Find();

    void SetDevice(std::unique_ptr<HapticDevice> device) { device_ = std::move(device); }
    HapticDevice& device() { return *device_; }

private:
    std::unique_ptr<HapticDevice> device_;
};

}  // namespace engine
