// SPDX-License-Identifier: MIT
#pragma once
// The power-up bar's content (data/powerups.json): tuning values, the look of the six buttons in
// the bar's id order, the bar's layout, the timers of the battle's effect templates and the looks
// of the bomb's and the mines' blasts.

#include <array>
#include <string>

#include "game/content/PowerupKinds.h"
#include "platform/math.h"

struct PowerupButtonDef {
    std::string name;
    std::string icon;
    Vector4 color{1.0f};
};

struct PowerupTuningDef {
    float healingFactor = 15;
    float bombDamage = 100;
    float bombRange = 3;
    float icebowDamage = 0.35f;
    float icebowRange = 3;
    float firebowDamage = 2;
    float firebowRange = 3;
    float freezRange = 3;
    float exploreRange = 3;
};

/// Seconds an effect lives (Lifetime) and after which its flash and shockwave hide (Disable).
struct EffectTimersDef {
    float lifetime = 2;
    float flash = 0.15f;
    float shockwave = 0.35f;
};

/// A blast's look: its particles (scaled by `scale`), an optional ring of particles running out
/// over the ground, a flash and a flat shockwave on the ground.
/// How far and how long a blast shakes the screen; amplitude 0: not at all.
struct ShakeDef {
    float amplitude = 0;  // scene units
    float seconds = 0;
};

struct BlastDef {
    EffectTimersDef timers;
    ShakeDef shake;
    std::string particles;
    std::string ring;
    float scale = 1;
    Vector4 flashColor{1.0f};
    Vector4 waveColor{1.0f};
};

struct PowerupsDef {
    PowerupTuningDef tuning;
    std::array<PowerupButtonDef, kPowerupCount> buttons;  // healing, bomb, ice arrows, fire arrows, freeze mine, explosive mine
    float buttonSize = 190;
    float spacing = 36;
    float bottom = 70;
    EffectTimersDef blood, victory, iceBurst, fireBurst;
    BlastDef bombExplosion, freezMineBlast, exploreMineBlast;
};

/// Reads and checks powerups.json; throws DataError naming file, field and fault.
PowerupsDef LoadPowerups();
