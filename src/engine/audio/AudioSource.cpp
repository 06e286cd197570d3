// SPDX-License-Identifier: MIT
// Sound sources, clips by name and the listener's master volume, over the audio system.
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "platform/audio.h"
#include "platform/log.h"

using engine::AudioSystem;

// Without an audio system no clip exists, whatever its name.
bool AudioClip::exists() const {
    AudioSystem* s = AudioSystem::Find();
    return s && s->HasClip(name);
}

float AudioClip::length() const {
    AudioSystem* s = AudioSystem::Find();
    return s ? s->ClipLength(name) : 0.0f;
}

// A disabled source or an unknown clip is logged and dropped; without an audio system the call
// returns silently.
void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    AudioSystem* s = AudioSystem::Find();
    if (!s) return;  // an engine built without audio
    std::string where = gameObject() ? gameObject()->name : std::string("?");
    if (!isActiveAndEnabled()) {
        Debug::Log("AudioSource on \"" + where + "\" is disabled: \"" + clip.name + "\" not played");
        return;
    }
    if (!s->HasClip(clip.name)) {
        Debug::Log("AudioSource on \"" + where + "\": no sound clip \"" + clip.name + "\"");
        return;
    }
    float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    // Both volumes are passed: the scale is what gets traced, the product is what gets mixed. A
    // scale of 0.5 on a source at 0.8 mixes at 0.4.
    s->Play(clip.name, scale, scale * std::clamp(volume, 0.0f, 1.0f));
}

namespace AudioListener {

void SetVolume(float volume) {
    if (AudioSystem* s = AudioSystem::Find()) s->SetMasterVolume(volume);
}

// Without an audio system this reports full volume, whatever was set before.
float volume() {
    AudioSystem* s = AudioSystem::Find();
    return s ? s->masterVolume() : 1.0f;
}

}  // namespace AudioListener
