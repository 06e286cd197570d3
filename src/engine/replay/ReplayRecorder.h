// SPDX-License-Identifier: MIT
#pragma once
// Records a run as a replay: the header at once, then a line for every frame whose input or frame
// time differs from the line before, and a line for the last frame when the run ends.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

class Engine;

class ReplayRecorder final : public EngineSystem {
public:
    /// Add it after every system that feeds input, so it sees the frame's final input.
    /// Throws DataError when the file cannot be written.
    ReplayRecorder(Engine& engine, const std::filesystem::path& file, const ReplayHeader& header);
    ~ReplayRecorder() override;
    void ReadInput() override;
    /// Writes the run's last frame; why the replay is not whole on disk, or empty when it is.
    const std::string& Finish();

private:
    void Write(const ReplayInput& in);
    Engine& engine_;
    std::string failure_;
    bool finished_ = false;
    std::ofstream out_;
    std::optional<ReplayInput> written_;  // the last line written
    std::optional<ReplayInput> seen_;     // the input of the latest frame
};

}  // namespace engine
