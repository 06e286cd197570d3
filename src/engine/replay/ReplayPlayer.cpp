// SPDX-License-Identifier: MIT
#include "engine/replay/ReplayPlayer.h"

#include "engine/core/Engine.h"

namespace engine {

// Feeds recorded input to the engine by frame number. The delta source and ReadInput both look a
// frame up through InputAt, which moves one shared cursor forward only, so frames must be asked
// for in rising order, repeats allowed. The delta source's lambda holds `this`, so the destructor
// clears it.
ReplayPlayer::ReplayPlayer(Engine& engine, std::vector<ReplayInput> inputs, bool quitAtEnd)
    : engine_(engine), inputs_(std::move(inputs)), quitAtEnd_(quitAtEnd) {
    none_.dt = Engine::kHeadlessFrame;
    engine_.input().devicesIgnored = true;
    engine_.SetDeltaSource([this](std::int64_t frame) { return InputAt(frame).dt; });
    if (quitAtEnd_ && inputs_.empty()) engine_.RequestQuit();
}

ReplayPlayer::~ReplayPlayer() {
    engine_.SetDeltaSource({});
    engine_.input().devicesIgnored = false;
}

// The last line at or before `frame`; past the last line, no input at that line's frame time.
const ReplayInput& ReplayPlayer::InputAt(std::int64_t frame) {
    while (next_ < inputs_.size() && inputs_[next_].frame <= frame) {
        none_.dt = inputs_[next_].dt;
        ++next_;
    }
    if (next_ == 0 || frame > lastFrame()) return none_;
    return inputs_[next_ - 1];
}

void ReplayPlayer::ReadInput() {
    const std::int64_t frame = engine_.frame();
    const ReplayInput& in = InputAt(frame);
    std::optional<Vector2> pointer;
    if (in.pointer) pointer = ToScreen(*in.pointer, engine_.screenWidth(), engine_.screenHeight());
    engine_.input().Set(pointer, in.back, in.stick, in.pads);
    if (quitAtEnd_ && frame >= lastFrame()) engine_.RequestQuit();
}

}  // namespace engine
