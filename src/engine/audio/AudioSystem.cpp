// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioStarter.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

// Recipes are read even when headless, so names and lengths are known there too. Without the
// worker, samples are rendered on first request.
AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    DataNode root = DataNode::LoadFile(engine.contentDir() / "sounds.json");
    DataNode clips = root["clips"];
    for (const std::string& name : clips.Keys()) clips_.emplace(name, Entry{ReadClipRecipe(clips[name]), nullptr});
    if (!engine.headless()) StartWorker();
}

// The starter goes before the device and the mixer it was handed.
AudioSystem::~AudioSystem() { starter_.reset(); }

void AudioSystem::StartWorker() {
    std::vector<AudioStarter::Recipe> recipes;
    // The worker gets bare pointers to recipes that the entries own, so those must stay in place
    // until Adopt has taken the result.
    for (auto& [name, entry] : clips_) recipes.push_back({name, entry.recipe.get()});
    starter_ = std::make_unique<AudioStarter>(std::move(recipes), kSampleRate, mixer_, engine_.logPath());
}

// Blocks until the worker has finished; does nothing once its result is adopted or when none was
// started.
void AudioSystem::AwaitReady() {
    if (starter_) Adopt();
}

void AudioSystem::Adopt() {
    AudioStartResult result = starter_->Take();
    starter_.reset();
    // The lookup is not checked because each name came from this same map in StartWorker.
    for (auto& clip : result.clips) clips_.find(clip->name)->second.samples = std::move(clip);
    device_ = std::move(result.device);
    // A pause that came while the device was still opening reached only the mixer, so it is passed
    // on here.
    if (!device_) engine_.Log("no audio device (" + result.deviceError + "): the game goes on without sound");
    else if (mixer_.paused()) device_->SetPaused(true);
}

AudioSystem* AudioSystem::Find() { return Engine::Find<AudioSystem>(); }

// While the worker runs a clip stands in silent: the worker's own comes when it is done.
std::shared_ptr<const ClipSamples> AudioSystem::Samples(const std::string& name, Entry& e) {
    if (e.samples) return e.samples;
    auto clip = std::make_shared<ClipSamples>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    // The silent clip is not stored in the entry, so a later request can still get the real
    // samples.
    if (starter_) return clip;
    clip->samples = RenderClip(*e.recipe, name, kSampleRate);
    e.samples = clip;
    return clip;
}

std::shared_ptr<const ClipSamples> AudioSystem::FindClip(std::string_view name) {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : Samples(it->first, it->second);
}

// Computed from the recipe, so asking for a length never renders a clip or waits for the worker.
float AudioSystem::ClipLength(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) return 0;
    return static_cast<float>(ClipFrames(*it->second.recipe, kSampleRate)) / static_cast<float>(kSampleRate);
}

int AudioSystem::synthesizedClips() const {
    int n = 0;
    for (auto& [name, e] : clips_) n += e.samples != nullptr;
    return n;
}

std::vector<std::string> AudioSystem::ClipNames() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

void AudioSystem::Play(std::string_view name, float volumeScale, float volume) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    if (Mixes()) {
        auto clip = Samples(it->first, it->second);
        if (!clip->samples.empty()) mixer_.Play(clip, volume);
    }
    played_.push_back({it->first, volumeScale, volume * mixer_.masterVolume(), engine_.frame()});
    if (played_.size() > kPlayedKept) played_.pop_front();
    TraceLine("sound").Str("clip", it->first).Num("volume", volumeScale);
}

void AudioSystem::StepAnimation(float dt) {
    // Checking `done` first keeps the join inside Take from stalling a frame.
    if (starter_ && starter_->done()) Adopt();
    if (device_ || !listenWithoutDevice_) return;
    // The fraction of a frame is carried over: steps worth 266.7 frames mix 266, then 267 from
    // 267.4. Dropping it would let the mix fall behind game time.
    pendingFrames_ += static_cast<double>(dt) * kSampleRate;
    int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    scratch_.resize(static_cast<size_t>(frames));
    mixer_.Mix(scratch_.data(), frames);
}

void AudioSystem::OnPause(bool paused) {
    mixer_.SetPaused(paused);
    if (device_) device_->SetPaused(paused);
}

}  // namespace engine
