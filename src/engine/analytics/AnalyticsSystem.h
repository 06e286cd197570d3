// SPDX-License-Identifier: MIT
#pragma once
// Analytics events as JSON lines in <dataDir>/analytics.jsonl, each flushed to the file before the
// call returns, and one trace line each.

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "platform/analytics.h"

namespace engine {

class Engine;

class AnalyticsSystem final : public EngineSystem {
public:
    /// Opens the file for appending; when it cannot be opened, says so in one log line and goes on.
    explicit AnalyticsSystem(Engine& engine);

    void Initialize();
    bool initialized() const { return initialized_; }
    void Progression(ProgressionStatus status, std::string_view progression, std::optional<int> score);

private:
    void Append(const std::string& fields);

    Engine& engine_;
    std::ofstream out_;
    bool initialized_ = false;
};

}  // namespace engine
