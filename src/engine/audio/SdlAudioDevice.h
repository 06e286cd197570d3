// SPDX-License-Identifier: MIT
#pragma once
// The SDL audio device, pulling mono float samples from the mixer on SDL's audio thread.

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class Mixer;

class SdlAudioDevice final : public AudioOutput {
public:
    /// Opens the default device; null with `error` set when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    void SetPaused(bool paused) override;

private:
    explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    Mixer& mixer_;
    unsigned int device_ = 0;
};

}  // namespace engine
