// SPDX-License-Identifier: MIT
#include "engine/audio/AudioStarter.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/StderrToLog.h"
#include "engine/window/DesktopModule.h"

namespace engine {

AudioStarter::AudioStarter(std::vector<Recipe> recipes, int sampleRate, Mixer& mixer, std::filesystem::path logFile)
    : recipes_(std::move(recipes)), sampleRate_(sampleRate), mixer_(mixer), logFile_(std::move(logFile)) {
    thread_ = std::thread([this] { Run(); });
}

AudioStarter::~AudioStarter() {
    if (thread_.joinable()) thread_.join();
}

// The device first: where none opens, no clip is synthesized for nobody.
void AudioStarter::Run() {
    OpenDevice();
    for (const Recipe& r : recipes_) {
        if (!result_.device) break;
        auto clip = std::make_shared<ClipSamples>();
        clip->name = r.name;
        clip->sampleRate = sampleRate_;
        clip->samples = RenderClip(*r.recipe, r.name, sampleRate_);
        result_.clips.push_back(std::move(clip));
    }
    done_.store(true, std::memory_order_release);
}

// Without the window module there is no sound device either; the window reports why.
void AudioStarter::OpenDevice() {
    const DesktopModule* desktop = nullptr;
    try {
        desktop = &Desktop();
    } catch (const std::exception& e) {
        result_.deviceError = e.what();
        return;
    }
    {
        StderrToLog quiet(logFile_);  // the sound system's probing is for the log, not the terminal
        result_.device = desktop->openAudio(mixer_, result_.deviceError);
    }
    desktop->endThread();
}

AudioStartResult AudioStarter::Take() {
    if (thread_.joinable()) thread_.join();
    return std::move(result_);
}

}  // namespace engine
