// SPDX-License-Identifier: MIT
// One content file, replaced by the input, through the registration the game runs at start (build it
// once per file with CONTENT_FILE defined). A bad file is refused with one DataError line naming a
// content file; any other exception escaping, a crash or a sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/scenes/GameContent.h"
#include "platform/data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return -1;
    fuzz::WriteBytes(fuzz::ContentCopy() / CONTENT_FILE, {reinterpret_cast<const char*>(data), size});
    try {
        auto engine = fuzz::StartEngine(fuzz::ContentCopy());
        RegisterGameContent();
    } catch (const DataError& e) {
        const std::string what = e.what();
        if (what.find(".json") == std::string::npos) std::abort();  // the refusal names no file
    }
    return 0;
}
