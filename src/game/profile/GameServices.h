// SPDX-License-Identifier: MIT
#pragma once
// The running game's services: the profile (balance and mute), the setup (upgrade factors and
// outfit), the sound player and the ad mediation. Each registers itself here when it is created, by
// its own rule, and leaves when it is destroyed; every game, and every test, starts with none.

class AudiosManager;
class GameSetup;
class MediationManager;
class ProfileManager;

struct GameServices {
    ProfileManager* profile = nullptr;
    GameSetup* setup = nullptr;
    AudiosManager* audios = nullptr;
    MediationManager* mediation = nullptr;
};

/// The services of the game that is running.
GameServices& Services();
