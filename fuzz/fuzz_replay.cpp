// SPDX-License-Identifier: MIT
// The replay file (--replay). A damaged file is one DataError line; a file that reads must read the
// same again once written out the way the recorder writes it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/replay/ReplayFile.h"
#include "platform/data.h"

namespace {

std::string Written(const engine::Replay& r) {
    std::string text = engine::FormatHeader(r.header) + "\n";
    for (const engine::ReplayInput& in : r.inputs) text += engine::FormatInput(in) + "\n";
    return text;
}

bool Same(const engine::Replay& a, const engine::Replay& b) {
    if (a.header.seed != b.header.seed || a.header.scene != b.header.scene || a.header.level != b.header.level ||
        a.header.clock != b.header.clock || a.inputs.size() != b.inputs.size())
        return false;
    for (size_t i = 0; i < a.inputs.size(); ++i)
        if (a.inputs[i].frame != b.inputs[i].frame || !a.inputs[i].SameInput(b.inputs[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return -1;
    engine::Replay replay;
    try {
        replay = engine::ParseReplay(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
    } catch (const DataError&) {
        return 0;
    }
    if (!Same(replay, engine::ParseReplay(Written(replay), "written.jsonl"))) std::abort();
    return 0;
}
