// SPDX-License-Identifier: MIT
#pragma once
// Plays a replay's input into the engine: from the next frame on, the pointer, the back key, the
// game controller and the frame time come from the file, and the window's own devices are not used.

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class Engine;

class ReplayPlayer final : public EngineSystem {
public:
    /// Add it after every other input system. With `quitAtEnd` the engine is asked to stop after
    /// the frame of the last line; without, the run goes on with no input and the last frame time.
    ReplayPlayer(Engine& engine, std::vector<ReplayInput> inputs, bool quitAtEnd);
    ~ReplayPlayer() override;
    void ReadInput() override;
    /// The frame of the last line (0 for a replay without input lines).
    std::int64_t lastFrame() const { return inputs_.empty() ? 0 : inputs_.back().frame; }

private:
    const ReplayInput& InputAt(std::int64_t frame);
    Engine& engine_;
    std::vector<ReplayInput> inputs_;
    bool quitAtEnd_;
    size_t next_ = 0;   // first line not yet reached
    ReplayInput none_;  // before the first line: no input, the fixed frame time
};

}  // namespace engine
