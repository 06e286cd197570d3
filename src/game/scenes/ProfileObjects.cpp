// SPDX-License-Identifier: MIT
#include "game/scenes/ProfileObjects.h"

#include <algorithm>

#include "game/profile/AudiosManager.h"
#include "game/profile/GameSetup.h"
#include "game/profile/MediationManager.h"
#include "game/profile/ProfileManager.h"
#include "platform/data.h"

// Checks names while reading, in entry order, so the first entry with an unknown sound or clip
// ends the load and no partly filled table reaches the caller.
std::vector<SoundGroup> LoadSoundTable() {
    DataNode sounds = Content::Load("sounds.json");
    DataNode clips = sounds["clips"];
    std::vector<SoundGroup> table;
    for (const DataNode& entry : sounds["table"].Items()) {
        SoundGroup group;
        group.soundName = entry.String("soundName");
        if (std::find(kSoundNames.begin(), kSoundNames.end(), group.soundName) == kSoundNames.end())
            entry["soundName"].Fail("the game plays no sound named \"" + group.soundName + "\"");
        group.audioClip = AudioClip{entry.String("audioClip")};
        if (!clips.Has(group.audioClip.name))
            entry["audioClip"].Fail("no clip \"" + group.audioClip.name + "\"");
        if (entry.Has("volume")) group.volume = entry.FloatIn("volume", 0.0f, 1.0f);
        table.push_back(std::move(group));
    }
    return table;
}

// Reads and checks sounds.json again on every call.
void AddProfileServices() { AddProfileServicesWith(LoadSoundTable()); }

void AddProfileServicesWith(const std::vector<SoundGroup>& sounds) {
    GameObject::Create("ProfileManager")->AddComponent<ProfileManager>();
    GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    GameObject* sound = GameObject::Create("AudiosManager");
    sound->AddComponent<AudioSource>();
    // The table is assigned once AddComponent has returned, so code that runs inside that call,
    // such as the constructor, finds musicClips without it. The AudioSource is already on the
    // object by then.
    sound->AddComponent<AudiosManager>()->musicClips = sounds;
    GameObject::Create("MediationManager")->AddComponent<MediationManager>();
}
