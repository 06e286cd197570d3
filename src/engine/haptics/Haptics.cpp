// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/haptics/HapticsSystem.h"

namespace engine {

// Lets game code play haptics through whichever device the engine's haptics system holds. Play
// does nothing when there is no system or the device has no support; otherwise it plays first and
// then traces the kind under the name given here.
std::string_view HapticName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "selection";
        case HapticType::MediumImpact: return "mediumImpact";
    }
    return "unknown";
}

HapticsSystem* HapticsSystem::Find() {
    return Engine::Find<HapticsSystem>();
}

}  // namespace engine

bool Haptics::IsSupported() {
    auto* system = engine::HapticsSystem::Find();
    return system && system->device().Supported();
}

void Haptics::Play(HapticType type) {
    auto* system = engine::HapticsSystem::Find();
    if (!system || !system->device().Supported()) return;
    system->device().Play(type);
    engine::TraceLine("haptic").Str("kind", engine::HapticName(type));
}
