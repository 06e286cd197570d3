// SPDX-License-Identifier: MIT
#include "engine/replay/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "platform/data.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Engine& engine, const std::filesystem::path& file, const ReplayHeader& header)
    : engine_(engine), out_(file, std::ios::out | std::ios::trunc) {
    if (!out_) throw DataError(file.string() + ": cannot write the replay file");
    out_ << FormatHeader(header) << '\n' << std::flush;
    if (!out_) failure_ = errno ? std::strerror(errno) : "write failed";
}

ReplayRecorder::~ReplayRecorder() {
    Finish();
}

// The end of the input is where the run ended, so a replay without --frames runs as long.
const std::string& ReplayRecorder::Finish() {
    if (finished_) return failure_;
    finished_ = true;
    if (seen_ && (!written_ || written_->frame != seen_->frame)) Write(*seen_);
    return failure_;
}

void ReplayRecorder::ReadInput() {
    if (finished_) return;
    const InputState& input = engine_.input();
    ReplayInput in;
    in.frame = engine_.frame();
    in.dt = engine_.unscaledDeltaTime();
    if (input.held) in.pointer = ToNormal(input.position, engine_.screenWidth(), engine_.screenHeight());
    in.back = input.back;
    in.stick = input.stick;
    in.pads = input.padDown;
    seen_ = in;
    if (!written_ || !in.SameInput(*written_)) Write(in);
}

// Every line is flushed: a run that is killed keeps what it played.
void ReplayRecorder::Write(const ReplayInput& in) {
    if (!failure_.empty()) return;
    errno = 0;
    out_ << FormatInput(in) << '\n' << std::flush;
    if (!out_) failure_ = errno ? std::strerror(errno) : "write failed";
    written_ = in;
}

}  // namespace engine
