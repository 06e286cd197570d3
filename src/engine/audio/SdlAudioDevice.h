#pragma once
// The SDL audio device, pulling mono float samples from the mixer on SDL's audio thread.

#include <memory>
#include <string>

namespace engine {

class Mixer;

class SdlAudioDevice {
public:
    /// Opens the default device; null with `error` set when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string& error);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    void SetPaused(bool paused);

private:
    explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    Mixer& mixer_;
    unsigned int device_ = 0;
};

}  // namespace engine
