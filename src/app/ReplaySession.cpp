// SPDX-License-Identifier: MIT
#include "app/ReplaySession.h"

#include "engine/core/Engine.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"

// Replaying and recording are each a system added to the engine; FinishRecording finds the
// recorder by its type, so no handle is kept between the calls. StartReplay puts the header's
// level into ProtectedPrefs, where StartRecording reads it when both are used.
void StartReplay(engine::Engine& engine, const engine::Replay& replay, bool quitAtEnd) {
    if (replay.header.level) ProtectedPrefs::SetInt(SaveKeys::kLevel, *replay.header.level);
    engine.AddSystem(std::make_unique<engine::ReplayPlayer>(engine, replay.inputs, quitAtEnd));
}

void StartRecording(engine::Engine& engine, const std::filesystem::path& file, const std::string& scene) {
    engine::ReplayHeader header;
    header.seed = engine.seed();
    header.scene = scene;
    header.clock = engine.clockStart();
    // Without a stored level the header has none, so replaying it leaves the player's level
    // untouched.
    if (ProtectedPrefs::HasKey(SaveKeys::kLevel)) header.level = ProtectedPrefs::GetInt(SaveKeys::kLevel, 0);
    engine.AddSystem(std::make_unique<engine::ReplayRecorder>(engine, file, header));
}

std::string FinishRecording(engine::Engine& engine) {
    auto* recorder = engine.GetSystem<engine::ReplayRecorder>();
    return recorder ? recorder->Finish() : std::string();
}

// Every name but "main" gives 0, unknown ones included.
int ReplaySceneIndex(const std::string& scene) { return scene == "main" ? 1 : 0; }
