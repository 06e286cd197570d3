// SPDX-License-Identifier: MIT
#pragma once
// Plays the game's short sound effects by name, each as a one-shot on the source of its own object,
// so effects overlap. The most recently created one is `instance`.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"

/// Every sound the game plays by name (by code and by animation events); the table holds no other.
inline constexpr std::array<std::string_view, 7> kSoundNames = {"Hit", "Pickup", "Heal", "Bow",
                                                                 "Plant", "Win", "Purchase"};

/// One named sound of the table.
struct SoundGroup {
    std::string soundName;  // compared exactly, case-sensitive
    AudioClip audioClip;
    float volume = 0.75f;  // [Limit: 0..1]
};

class AudiosManager : public Component {
public:
    std::vector<SoundGroup> musicClips;
    /// The running game's registered one (see GameServices); null until one registers.
    static AudiosManager* instance();
    AudioSource* audioSource = nullptr;
    /// Copied from the profile when created: while set, no sound starts.
    bool mute = false;

    /// Plays the first entry named `name` once at its volume. A name missing from the table plays
    /// nothing and writes one log line.
    void PlayingSound(const std::string& name);
    /// The index of the first entry named `name`; the table's length when there is none.
    size_t FindSound(const std::string& name) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
