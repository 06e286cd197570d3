// SPDX-License-Identifier: MIT
#pragma once
// Audio: the clips, the mixer, the device that plays it, and the record of every sound played (tests
// read it; so does the headless game, which has no device). With a window, the device is opened on a
// worker while the first frames run, and the clips are synthesized there once it is open: a sound
// played before they are ready is recorded but silent. Where no device opens, and headless, nothing
// is synthesized or mixed for nobody.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class AudioStarter;
class AudioOutput;

struct PlayedSound {
    std::string clip;
    float volumeScale = 1;  // as asked by the caller
    float volume = 1;       // what reached the mixer: scale × source volume × master volume
    std::int64_t frame = 0;
};

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kSampleRate = 44100;

    /// Reads the clips of sounds.json (a bad file is a DataError). With a window it starts opening the
    /// default audio device on a worker, which then synthesizes every clip; where none opens, it says
    /// so in one log line and goes on silently.
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    static AudioSystem* Find();

    /// The clip's samples, synthesized now if need be (with a window, empty until the worker is
    /// done), or null when there is no such clip: for tests and tools. Plays never need them
    /// where nobody listens.
    std::shared_ptr<const ClipSamples> FindClip(std::string_view name);
    bool HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    /// Length in seconds, from the clip's recipe; 0 when there is no such clip.
    float ClipLength(std::string_view name) const;
    std::vector<std::string> ClipNames() const;
    /// Records and traces a play of the named clip at `volume` (before the master volume). It is
    /// mixed only where someone listens: a device, or ListenWithoutDevice.
    void Play(std::string_view name, float volumeScale, float volume);
    /// Runs the mixer along the game's time where there is no device, as a device would pull it:
    /// for tests that listen to what plays.
    void ListenWithoutDevice() { listenWithoutDevice_ = true; }
    /// Clips synthesized so far.
    int synthesizedClips() const;

    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
    float masterVolume() const { return mixer_.masterVolume(); }
    Mixer& mixer() { return mixer_; }
    bool hasDevice() const { return device_ != nullptr; }
    /// Whether the clips and the device are in place (at once when headless).
    bool ready() const { return !starter_; }
    /// Waits for the worker and takes its result: for tests and tools, never inside a frame.
    void AwaitReady();

    /// The most recent plays, oldest first (at most kPlayedKept).
    const std::deque<PlayedSound>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    static constexpr size_t kPlayedKept = 4096;

    /// Collects the worker's result; without a device, mixes the frame's time only for a listener.
    void StepAnimation(float dt) override;
    void OnPause(bool paused) override;

private:
    void StartWorker();
    void Adopt();
    bool Mixes() const { return device_ || listenWithoutDevice_; }

    Engine& engine_;
    Mixer mixer_{kSampleRate};
    struct Entry {
        ClipRecipePtr recipe;
        std::shared_ptr<const ClipSamples> samples;  // null until synthesized
    };
    std::shared_ptr<const ClipSamples> Samples(const std::string& name, Entry& e);
    std::map<std::string, Entry, std::less<>> clips_;
    bool listenWithoutDevice_ = false;
    std::unique_ptr<AudioOutput> device_;
    std::unique_ptr<AudioStarter> starter_;  // null once its result is taken
    std::deque<PlayedSound> played_;
    std::vector<float> scratch_;
    double pendingFrames_ = 0;
};

}  // namespace engine
