// SPDX-License-Identifier: MIT
#include "engine/render/RenderSystem.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleState.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {
constexpr int kDefaultRate = 60;
}

// The content is read even without a window, so malformed data stops a headless run as well.
RenderSystem::RenderSystem(Engine& engine, Screen* window)
    : engine_(engine), window_(window), content_(RenderContent::Load()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::StepAnimation(float dt) { StepParticles(dt); }

void RenderSystem::Render() {
    if (!window_) return;
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    window_->renderer().Draw(engine_, look_);
    // Everything after this point counts as swap time, the wait in PaceTo included; the draw time
    // covers Draw alone.
    auto t1 = Clock::now();
    // A target of zero or below falls back to the default rate.
    window_->PaceTo(engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : kDefaultRate);
    window_->Swap();
    drawMs_ = std::chrono::duration<double, std::milli>(t1 - t0).count();
    swapMs_ = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
}

// Draws anew before reading, and leaves the timings of the last shown frame untouched.
Image8 RenderSystem::Capture() {
    if (!window_) return {};
    window_->renderer().Draw(engine_, look_);
    return window_->renderer().ReadPixels();
}

int RenderSystem::drawCalls() const { return window_ ? window_->renderer().drawCalls() : 0; }

}  // namespace engine
