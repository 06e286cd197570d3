// SPDX-License-Identifier: MIT
#pragma once
// The replay file: JSON lines, a header, then one line per frame on which the input or the frame
// time changed (docs/replay.md). Pointer coordinates are kept normalised, 0..1 from the top-left.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

inline constexpr int kReplayVersion = 1;

struct ReplayHeader {
    std::uint64_t seed = 0;
    std::string scene = "main";  // "main" or "menu"
    std::optional<int> level;    // the stored level index at the start; empty: left alone
    std::optional<std::int64_t> clock;  // the device's local time at the start (DateTime ms); empty: the machine's
};

/// A point on the screen, 0..1 from the top-left corner (double, so pixels come back exactly).
struct NormalPoint {
    double x = 0;
    double y = 0;
    bool operator==(const NormalPoint&) const = default;
};

/// The input of `frame` and of every frame after it up to the next line.
struct ReplayInput {
    std::int64_t frame = 1;
    float dt = 1.0f / 30.0f;
    std::optional<NormalPoint> pointer;  // empty: released
    bool back = false;
    Vector2 stick{0.0f};  // a game controller's left stick; written only when off centre
    unsigned pads = 0;    // controller buttons pressed, one bit per PadButton; written only when any
    bool SameInput(const ReplayInput& o) const {
        return dt == o.dt && pointer == o.pointer && back == o.back && stick == o.stick && pads == o.pads;
    }
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayInput> inputs;  // frames strictly increasing
};

/// Reads a replay; a damaged file is a DataError "FILE:LINE: fault".
Replay ReadReplay(const std::filesystem::path& file);
/// Parses replay text; `name` stands for the file in error messages.
Replay ParseReplay(const std::string& text, const std::string& name);

std::string FormatHeader(const ReplayHeader& header);
std::string FormatInput(const ReplayInput& input);

/// Screen pixels (origin bottom-left) to and from normalised coordinates of a w x h screen.
NormalPoint ToNormal(Vector2 screen, int width, int height);
Vector2 ToScreen(NormalPoint point, int width, int height);

}  // namespace engine
