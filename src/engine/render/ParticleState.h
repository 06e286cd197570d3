// SPDX-License-Identifier: MIT
#pragma once
// Effect descriptions (data/effects.json) and the live particles of one ParticleSystem.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

struct EffectDef {
    enum class Shape { Sphere, Cone, Ring, Point };
    std::string name;
    bool loop = false;
    float duration = 1.0f;   // emission time of a burst effect; one cycle of a loop
    int burst = 0;           // particles at the start of each cycle
    float rate = 0.0f;       // particles per second while emitting
    Vector2 lifetime{0.5f, 1.0f};
    Vector2 speed{1.0f, 2.0f};
    Vector2 size{0.1f, 0.2f};
    float endSize = 0.0f;    // size at the end of life, as a share of the start size
    Vector3 gravity{0.0f};
    float drag = 0.0f;       // share of the velocity lost per second
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Shape shape = Shape::Sphere;
    float spread = 30.0f;    // cone half-angle, degrees
    float radius = 0.0f;     // emission positions within this radius
    Vector3 offset{0.0f};    // emission centre relative to the system's object
    bool additive = false;   // glows add light instead of covering
};

/// The effect named `name` as the running render system read it; null when absent.
const EffectDef* FindEffect(std::string_view name);

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.1f;
};

struct ParticleState {
    const EffectDef* def = nullptr;
    bool emitting = false;
    float time = 0.0f;
    float pending = 0.0f;  // fractional particles owed by the rate
    bool burstDone = false;
    std::vector<Particle> particles;
    std::minstd_rand rng;
};

}  // namespace engine
