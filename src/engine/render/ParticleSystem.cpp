// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"
#include "engine/render/ParticleState.h"
#include "engine/render/Registry.h"
#include "engine/core/Engine.h"
#include "platform/render.h"

namespace {
// Effects draw from their own generator so that showing an effect never shifts the game's random
// numbers; the seeds are counted per engine, so every run of the same input shows the same effects.
unsigned NextSeed() {
    return engine::Engine::Exists() ? engine::Engine::Current().NextEffectSeed() : 12345u;
}
}  // namespace

ParticleSystem::ParticleSystem() : state_(std::make_unique<engine::ParticleState>()) {
    state_->rng.seed(NextSeed());
    engine::Registry<ParticleSystem>::Add(this);
}

ParticleSystem::~ParticleSystem() { engine::Registry<ParticleSystem>::Remove(this); }

void ParticleSystem::SetEffect(std::string_view effectName) {
    state_->def = engine::FindEffect(effectName);
    effect_ = std::string(effectName);
    if (!state_->def && engine::Engine::Exists())
        engine::Engine::Current().UnknownName("effects.json: effects: no effect named \"" + effect_ + "\"",
                                              "the effect shows nothing");
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Play() {
    if (state_->emitting && loop()) return;
    state_->emitting = true;
    state_->time = 0.0f;
    state_->pending = 0.0f;
    state_->burstDone = false;
}

void ParticleSystem::Stop() { state_->emitting = false; }

void ParticleSystem::Clear() {
    state_->emitting = false;
    state_->particles.clear();
}

bool ParticleSystem::isPlaying() const { return state_->emitting || !state_->particles.empty(); }
bool ParticleSystem::isEmitting() const { return state_->emitting; }
bool ParticleSystem::loop() const { return state_->def && state_->def->loop; }
int ParticleSystem::particleCount() const { return static_cast<int>(state_->particles.size()); }
