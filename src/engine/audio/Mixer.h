// SPDX-License-Identifier: MIT
#pragma once
// Our mixer: one voice per one-shot, summed into a mono stream under the master volume. Called from
// the main loop (plays, volume) and from the audio device's thread (Mix), hence the lock.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct ClipSamples {
    std::string name;
    std::vector<float> samples;  // mono, [-1, 1]
    int sampleRate = 44100;
    float length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

class Mixer {
public:
    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}
    int sampleRate() const { return sampleRate_; }

    /// Starts a voice at `gain`; voices already playing go on.
    void Play(std::shared_ptr<const ClipSamples> clip, float gain);
    /// Applies at once to the voices already playing. [Limit: 0..1]
    void SetMasterVolume(float volume);
    float masterVolume() const;
    /// While paused the mix is silence and the voices wait where they are.
    void SetPaused(bool paused);
    bool paused() const;

    /// Fills `frames` mono samples; finished voices are dropped.
    void Mix(float* out, int frames);
    int activeVoices() const;
    /// The loudest output sample of the last Mix call.
    float lastPeak() const;

private:
    struct Voice {
        std::shared_ptr<const ClipSamples> clip;
        size_t position = 0;
        float gain = 1;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int sampleRate_;
    float master_ = 1;
    bool paused_ = false;
    float lastPeak_ = 0;
};

}  // namespace engine
