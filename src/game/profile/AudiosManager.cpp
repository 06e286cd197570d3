// SPDX-License-Identifier: MIT
#include "game/profile/AudiosManager.h"

#include "game/profile/GameServices.h"
#include "game/profile/ProfileManager.h"
#include "platform/log.h"

// Registers itself as the shared sound player, then turns each requested name into a one-shot
// through a linear search of the table. A later player replaces an earlier one in the registry.
void AudiosManager::Awake() {
    Services().audios = this;
    audioSource = gameObject()->GetComponent<AudioSource>();
    mute = ProfileManager::instance()->Mute();
}

void AudiosManager::OnDestroy() {
    // An older player destroyed after a newer one has registered must not clear the newer one's
    // entry.
    if (instance() == this) Services().audios = nullptr;
}

size_t AudiosManager::FindSound(const std::string& name) const {
    size_t i = 0;
    while (i < musicClips.size() && musicClips[i].soundName != name) ++i;
    return i;
}

void AudiosManager::PlayingSound(const std::string& name) {
    if (mute) return;
    size_t index = FindSound(name);
    // The search returns the table's length for no match, so indexing must wait for this test.
    if (index == musicClips.size()) {
        Debug::Log("AudiosManager: no sound named \"" + name + "\" in the table");
        return;
    }
    audioSource->PlayOneShot(musicClips[index].audioClip, musicClips[index].volume);
}

AudiosManager* AudiosManager::instance() {
    return Services().audios;
}
