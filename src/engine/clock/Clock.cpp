// SPDX-License-Identifier: MIT
#include "engine/clock/LocalTime.h"
#include "engine/core/Engine.h"

namespace Clock {

// Gives the system's local time without an engine, otherwise the clock's start plus the engine's
// time.
DateTime Now() {
    if (!engine::Engine::Exists()) return engine::SystemLocalNow();
    auto& e = engine::Engine::Current();
    return DateTime::FromMilliseconds(e.clockStart()).AddSeconds(e.time());
}

}  // namespace Clock
