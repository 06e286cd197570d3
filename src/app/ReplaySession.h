// SPDX-License-Identifier: MIT
#pragma once
// Recording and replaying a run, set up before its first scene loads (the launcher and the
// end-to-end tests do the same).

#include <filesystem>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace engine {
class Engine;
}

/// Restores the replay's stored level and lets the replay drive input and frame times. With
/// `quitAtEnd` the run stops after the frame of the replay's last line.
void StartReplay(engine::Engine& engine, const engine::Replay& replay, bool quitAtEnd);

/// Starts writing this run of `scene` ("main" or "menu") as a replay: call it after StartReplay
/// when both are wanted, so the replayed input is what gets recorded.
void StartRecording(engine::Engine& engine, const std::filesystem::path& file, const std::string& scene);

/// Ends the recording StartRecording began: why the replay is not whole on disk, or empty when it
/// is (also when nothing was recorded).
std::string FinishRecording(engine::Engine& engine);

/// The scene index of a replay header's scene name.
int ReplaySceneIndex(const std::string& scene);
