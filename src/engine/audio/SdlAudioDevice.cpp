// SPDX-License-Identifier: MIT
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

namespace {

// The kernel's list of sound cards; without one, ALSA has nothing to play on.
bool KernelHasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

// A sound server first, as SDL would; ALSA only where there is a card: with none, its driver
// would start a card watcher that every later start-up and exit waits on. A driver the player
// names in SDL_AUDIODRIVER is SDL's to choose.
bool StartDriver(std::string& error) {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        if (SDL_AudioInit(nullptr) == 0) return true;
        error = SDL_GetError();
        return false;
    }
    for (const char* server : {"pipewire", "pulseaudio"})
        if (SDL_AudioInit(server) == 0) return true;
    if (!KernelHasSoundCard()) {
        error = "no sound server and no sound card";
        return false;
    }
    if (SDL_AudioInit(nullptr) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace

// The audio driver alone, without SDL's subsystem counts: this runs beside the main loop's video.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string& error) {
    if (!StartDriver(error)) return nullptr;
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
