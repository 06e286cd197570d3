#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {

class GlRenderer {};

RenderSystem::RenderSystem(Engine& engine, SdlWindow* window) : engine_(engine), window_(window) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::StepAnimation(float dt) { StepParticles(dt); }

void RenderSystem::Render() {}

Image8 RenderSystem::Capture() { return {}; }

}  // namespace engine
