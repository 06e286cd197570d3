// SPDX-License-Identifier: MIT
#pragma once
// The sound device as the audio system sees it; the SDL one lives in the desktop module.

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
