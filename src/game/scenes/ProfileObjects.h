// SPDX-License-Identifier: MIT
#pragma once
// The profile services of both scenes, for the scene assembly.

#include <vector>

#include "game/profile/AudiosManager.h"

/// Places in the scene being built, in this order: the "ProfileManager" and "GameSetup" objects (the
/// first of each in a run survives scene loads, later copies remove themselves), the scene's
/// "AudiosManager" object with its sound source and the sound table, and the scene's
/// "MediationManager" (the ad service's wrapper, registered anew with each scene). Call it from the
/// scene's first step, before any component that uses them is created. Throws DataError for a bad
/// sound table.
void AddProfileServices();
/// The same with a sound table read before (a scene's recipe reads it once for all its loads).
void AddProfileServicesWith(const std::vector<SoundGroup>& sounds);

/// The "table" of sounds.json: every entry names a clip of its "clips"; volume 0..1, default 0.75.
std::vector<SoundGroup> LoadSoundTable();
