// SPDX-License-Identifier: MIT
#pragma once
// Audio: named sound clips, sound sources that play one-shots, and the listener's master volume.
//
// Clips are synthesized once a sound device is open, from the parameters in data/sounds.json. Every
// one-shot is a voice of its own: sounds overlap and a new one never cuts an old one. Where no audio
// device can be opened (and always in headless runs) the game goes on silently and synthesizes and
// mixes nothing; plays are still recorded, so tests can see what was played and at what volume.

#include <string>
#include <string_view>

#include "platform/scene.h"

/// A sound clip of sounds.json by name; empty means "none".
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
    /// Whether a clip of this name was synthesized.
    bool exists() const;
    /// Length in seconds; 0 when no clip of this name exists.
    float length() const;
};

class AudioSource final : public Component {
public:
    /// The source's own volume, multiplying every sound it plays. [Limit: 0..1]
    float volume = 1.0f;

    /// Plays the clip once at `volumeScale` [Limit: 0..1] × `volume` × the master volume. Does not stop other
    /// sounds of this source. An unknown clip, or a disabled or inactive source, plays nothing
    /// (one log line).
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f) {
        PlayOneShot(AudioClip{std::string(clipName)}, volumeScale);
    }
};

namespace AudioListener {
/// The master volume over every sound at once, clamped to [0, 1]; 0 silences everything, also
/// sounds already playing. It lasts across scene loads.
void SetVolume(float volume);
float volume();
}  // namespace AudioListener
