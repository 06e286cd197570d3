#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioStarter.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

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
    for (auto& [name, entry] : clips_) recipes.push_back({name, entry.recipe.get()});
    starter_ = std::make_unique<AudioStarter>(std::move(recipes), kSampleRate, mixer_, engine_.logPath());
}

void AudioSystem::AwaitReady() {
    if (starter_) Adopt();
}

void AudioSystem::Adopt() {
    AudioStartResult result = starter_->Take();
    starter_.reset();
    for (auto& clip : result.clips) {
        Entry& e = clips_.find(clip->name)->second;
        e.samples = std::move(clip);
        e.silent.reset();
    }
    device_ = std::move(result.device);
    if (!device_) engine_.Log("no audio device (" + result.deviceError + "): the game goes on without sound");
    else if (mixer_.paused()) device_->SetPaused(true);
}

AudioSystem* AudioSystem::Find() { return Engine::Find<AudioSystem>(); }

std::shared_ptr<const ClipSamples> AudioSystem::FindClip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.samples && starter_) {
        if (!e.silent) e.silent = std::make_shared<ClipSamples>(ClipSamples{it->first, {}, kSampleRate});
        return e.silent;
    }
    if (!e.samples) {
        auto clip = std::make_shared<ClipSamples>();
        clip->name = it->first;
        clip->sampleRate = kSampleRate;
        clip->samples = RenderClip(*e.recipe, it->first, kSampleRate);
        e.samples = std::move(clip);
    }
    return e.samples;
}

std::vector<std::string> AudioSystem::ClipNames() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

void AudioSystem::Play(const std::shared_ptr<const ClipSamples>& clip, float volumeScale, float volume) {
    if (!clip->samples.empty()) mixer_.Play(clip, volume);
    played_.push_back({clip->name, volumeScale, volume * mixer_.masterVolume(), engine_.frame()});
    if (played_.size() > kPlayedKept) played_.pop_front();
    TraceLine("sound").Str("clip", clip->name).Num("volume", volumeScale);
}

void AudioSystem::StepAnimation(float dt) {
    if (starter_ && starter_->done()) Adopt();
    if (device_) return;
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
