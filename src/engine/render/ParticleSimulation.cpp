// SPDX-License-Identifier: MIT
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ParticleState.h"
#include "engine/render/Registry.h"
#include "platform/render.h"

namespace engine {
namespace {

// Advances the registered particle systems by one time step. For each active system StepParticles
// first moves and ages the particles, then StepEmission adds new ones through Emit, drawing random
// values from the system's own generator. Systems that stop playing in this step and ask for it
// are deactivated after the loop.
float Uniform(ParticleState& s, Vector2 range) {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return range.x + (range.y - range.x) * d(s.rng);
}

Vector3 RandomUnit(ParticleState& s) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < 16; ++i) {
        Vector3 v(d(s.rng), d(s.rng), d(s.rng));
        float l2 = glm::dot(v, v);
        // Keeping just points inside the unit ball makes all directions equally likely, and the
        // lower bound avoids dividing by almost zero. About half the tries succeed, so the
        // fallback below is very rare.
        if (l2 > 1e-4f && l2 <= 1.0f) return v / std::sqrt(l2);
    }
    return {0.0f, 1.0f, 0.0f};
}

Vector3 EmitDirection(ParticleState& s, const EffectDef& d) {
    switch (d.shape) {
        case EffectDef::Shape::Sphere: return RandomUnit(s);
        case EffectDef::Shape::Ring: {
            float a = Uniform(s, {0.0f, 6.2831853f});
            return {std::cos(a), 0.0f, std::sin(a)};
        }
        case EffectDef::Shape::Cone: {
            float a = Uniform(s, {0.0f, 6.2831853f});
            // spread is in degrees from straight up: 30 gives tilts between 0 and 30.
            float tilt = Uniform(s, {0.0f, d.spread}) * Math::Deg2Rad;
            return {std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
        }
        case EffectDef::Shape::Point: break;
    }
    return {0.0f, 1.0f, 0.0f};
}

float LargestAxis(Vector3 v) {
    // A mirrored axis counts by its size, so (1, -3, 2) gives 3.
    v = glm::abs(v);
    return std::max(v.x, std::max(v.y, v.z));
}

void Emit(ParticleSystem& ps, int count) {
    ParticleState& s = ps.state();
    // Needs an effect to be set; StepEmission checks that before calling.
    const EffectDef& d = *s.def;
    const Vector3 origin = ps.transform()->TransformPoint(d.offset);
    const float scale = ps.scale * (ps.scaleWithObject ? LargestAxis(ps.transform()->lossyScale()) : 1.0f);
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vector3 dir = EmitDirection(s, d);
        // With radius 2, scale 1.5 and a draw of 0.5, the particle starts 1.5 from the origin. An
        // even draw of the distance puts more particles near the centre.
        p.position = origin + RandomUnit(s) * (d.radius * scale * Uniform(s, {0.0f, 1.0f}));
        p.velocity = dir * Uniform(s, d.speed) * scale;
        p.life = Uniform(s, d.lifetime);
        p.size = Uniform(s, d.size) * scale;
        s.particles.push_back(p);
    }
}

void StepEmission(ParticleSystem& ps, float dt) {
    ParticleState& s = ps.state();
    if (!s.emitting) return;
    // Losing the effect ends emission, but living particles go on in StepMotion.
    if (!s.def) {
        s.emitting = false;
        return;
    }
    const EffectDef& d = *s.def;
    if (!s.burstDone) {
        Emit(ps, d.burst);
        s.burstDone = true;
    }
    // The fraction carries over to the next step: a rate of 50 with dt 0.015 adds 0.75, so the
    // first step emits none and the second emits 1 and keeps 0.5.
    s.pending += d.rate * dt;
    int whole = static_cast<int>(s.pending);
    s.pending -= static_cast<float>(whole);
    Emit(ps, whole);
    s.time += dt;
    if (s.time < d.duration) return;
    if (d.loop) {
        // Subtracting keeps the overshoot, so loops do not drift: 2.01 of a duration of 2 goes on
        // from 0.01. The burst fires again in the next step.
        s.time -= d.duration;
        s.burstDone = false;
    } else {
        s.emitting = false;
    }
}

void StepMotion(ParticleState& s, float dt) {
    const Vector3 gravity = s.def ? s.def->gravity : Vector3(0.0f);
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity. The clamp makes a long step stop the particle
    // instead of reversing it.
    const float keep = s.def ? std::max(0.0f, 1.0f - s.def->drag * dt) : 1.0f;
    for (Particle& p : s.particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace

void StepParticles(float dt) {
    std::vector<ParticleSystem*> over;
    for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled()) continue;
        const bool wasPlaying = ps->isPlaying();
        // Motion runs before emission, so new particles are not aged or moved in the step that
        // creates them.
        StepMotion(ps->state(), dt);
        StepEmission(*ps, dt);
        // Comparing with the state before the step makes the stop action fire once, when playing
        // ends.
        if (wasPlaying && !ps->isPlaying() && ps->stopAction == ParticleSystem::StopAction::Disable) over.push_back(ps);
    }
    // After the walk: deactivating runs OnDisable hooks, which may touch the registry.
    for (ParticleSystem* ps : over) ps->gameObject()->SetActive(false);
}

}  // namespace engine
