// SPDX-License-Identifier: MIT
#pragma once
// A haptic device for tests: answers "supported" and records every haptic played.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/haptics/HapticsSystem.h"

namespace test {

class RecordingHaptics final : public engine::HapticDevice {
public:
    bool Supported() const override { return true; }
    void Play(HapticType type) override { played.push_back(type); }
    std::vector<HapticType> played;
};

/// Installs a recording device into the engine and returns it (owned by the engine).
inline RecordingHaptics* InstallRecordingHaptics(engine::Engine& engine) {
    auto device = std::make_unique<RecordingHaptics>();
    RecordingHaptics* raw = device.get();
    engine.GetSystem<engine::HapticsSystem>()->SetDevice(std::move(device));
    return raw;
}

}  // namespace test
