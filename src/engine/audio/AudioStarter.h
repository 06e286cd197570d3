// SPDX-License-Identifier: MIT
#pragma once
// The slow part of starting sound, off the main loop: opening the audio device (probing for a card
// can take a tenth of a second) and, once one is open, synthesising every clip. The loop collects the result
// when it is there and never waits for it in a frame.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

class AudioOutput;

struct AudioStartResult {
    std::vector<std::shared_ptr<const ClipSamples>> clips;  // in the order of the recipes given; none without a device
    std::unique_ptr<AudioOutput> device;                    // null when none opened
    std::string deviceError;
};

class AudioStarter {
public:
    struct Recipe {
        std::string name;
        const ClipRecipe* recipe;  // owned by the caller, unchanged until the result is taken
    };
    /// Starts the work at once on a thread of its own; the device pulls from `mixer`.
    AudioStarter(std::vector<Recipe> recipes, int sampleRate, Mixer& mixer, std::filesystem::path logFile);
    ~AudioStarter();
    AudioStarter(const AudioStarter&) = delete;
    AudioStarter& operator=(const AudioStarter&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    /// The result, waiting for it if need be; once only.
    AudioStartResult Take();

private:
    void Run();
    void OpenDevice();

    std::vector<Recipe> recipes_;
    int sampleRate_;
    Mixer& mixer_;
    std::filesystem::path logFile_;
    AudioStartResult result_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace engine
