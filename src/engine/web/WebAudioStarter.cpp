// SPDX-License-Identifier: MIT
// Sound on the web: the clips are made and SDL's WebAudio device opened on the page's thread. The
// browser keeps the device's audio context suspended until the player first touches the page;
// the page resumes it then (web/page.js).
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioStarter.h"
#include "engine/audio/SdlAudioDevice.h"

namespace engine {

AudioStarter::AudioStarter(std::vector<Recipe> recipes, int sampleRate, Mixer& mixer, std::filesystem::path logFile)
    : recipes_(std::move(recipes)), sampleRate_(sampleRate), mixer_(mixer), logFile_(std::move(logFile)) {
    Run();
}

AudioStarter::~AudioStarter() = default;

void AudioStarter::Run() {
    for (const Recipe& r : recipes_) {
        auto clip = std::make_shared<ClipSamples>();
        clip->name = r.name;
        clip->sampleRate = sampleRate_;
        clip->samples = RenderClip(*r.recipe, r.name, sampleRate_);
        result_.clips.push_back(std::move(clip));
    }
    OpenDevice();
    done_.store(true, std::memory_order_release);
}

void AudioStarter::OpenDevice() { result_.device = SdlAudioDevice::Open(mixer_, result_.deviceError); }

AudioStartResult AudioStarter::Take() { return std::move(result_); }

}  // namespace engine
