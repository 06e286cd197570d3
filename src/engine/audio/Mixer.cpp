// SPDX-License-Identifier: MIT
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the list of playing voices and sums them into the caller's buffer: a play appends a voice,
// and each unpaused mix moves the voices forward and drops those whose clip has run out. One mutex
// guards the voices, volume, pause flag and peak, so the main loop and the audio thread may call
// in any order.
void Mixer::Play(std::shared_ptr<const ClipSamples> clip, float gain) {
    std::lock_guard lock(mutex_);
    voices_.push_back({std::move(clip), 0, gain});
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::Mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    std::fill(out, out + frames, 0.0f);
    lastPeak_ = 0;
    // The buffer is already zeroed and the peak reset, so this gives silence without moving a
    // voice.
    if (paused_) return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        // A voice with 100 samples left adds only those to a 512-frame request.
        size_t n = std::min(static_cast<size_t>(frames), s.size() - v.position);
        float g = v.gain * master_;
        for (size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * g;
        v.position += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
    // Overlapping voices can sum past full scale: clamp rather than wrap.
    for (int i = 0; i < frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        lastPeak_ = std::max(lastPeak_, std::fabs(out[i]));
    }
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

float Mixer::lastPeak() const {
    std::lock_guard lock(mutex_);
    return lastPeak_;
}

}  // namespace engine
