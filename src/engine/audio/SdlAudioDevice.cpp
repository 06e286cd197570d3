#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace engine {

// The audio driver alone, without SDL's subsystem counts: this runs beside the main loop's video.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string& error) {
    if (SDL_AudioInit(nullptr) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a shot is heard in the frame it is fired
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = d.get();
    SDL_AudioSpec have{};
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device's format
    if (d->device_ == 0) {
        // The driver stays up: stopping it waits up to a tenth of a second for its card watcher,
        // and the next open, or the end of the process, stops it anyway.
        error = SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
}

void SdlAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    d->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace engine
