#include "engine/replay/ReplayRecorder.h"

#include "engine/core/Engine.h"
#include "platform/data.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Engine& engine, const std::filesystem::path& file, const ReplayHeader& header)
    : engine_(engine), out_(file, std::ios::out | std::ios::trunc) {
    if (!out_) throw DataError(file.string() + ": cannot write the replay file");
    out_ << FormatHeader(header) << '\n' << std::flush;
}

// The end of the input is where the run ended, so a replay without --frames runs as long.
ReplayRecorder::~ReplayRecorder() {
    if (seen_ && (!written_ || written_->frame != seen_->frame)) Write(*seen_);
}

void ReplayRecorder::ReadInput() {
    const InputState& input = engine_.input();
    ReplayInput in;
    in.frame = engine_.frame();
    in.dt = engine_.deltaTime();
    if (input.held) in.pointer = ToNormal(input.position, engine_.screenWidth(), engine_.screenHeight());
    in.back = input.back;
    in.stick = input.stick;
    in.pads = input.padDown;
    seen_ = in;
    if (!written_ || !in.SameInput(*written_)) Write(in);
}

// Every line is flushed: a run that is killed keeps what it played.
void ReplayRecorder::Write(const ReplayInput& in) {
    out_ << FormatInput(in) << '\n' << std::flush;
    written_ = in;
}

}  // namespace engine
