// SPDX-License-Identifier: MIT
// The settings file (--settings) as the game starts with it: engine, facilities, then the content
// registration. A bad file is one DataError line; anything else escaping is a finding.
#include <cstdint>

#include "FuzzSupport.h"
#include "game/scenes/GameContent.h"
#include "platform/data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return -1;
    const auto file = fuzz::ScratchDir() / "settings.json";
    fuzz::WriteBytes(file, {reinterpret_cast<const char*>(data), size});
    try {
        auto engine = fuzz::StartEngine({}, file);
        RegisterGameContent();
    } catch (const DataError&) {
    }
    return 0;
}
