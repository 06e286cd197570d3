// SPDX-License-Identifier: MIT
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Registry.h"
#include "platform/ui.h"

Canvas::Canvas() { engine::Registry<Canvas>::Add(this); }
Canvas::~Canvas() { engine::Registry<Canvas>::Remove(this); }

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace || !engine::Engine::Exists()) return 1.0f;
    const auto& e = engine::Engine::Current();
    // Blend width and height matching in log space, so that halving one and doubling the other
    // at a match of 0.5 keeps the scale.
    const float w = std::log2(static_cast<float>(e.screenWidth()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(e.screenHeight()) / referenceResolution.y);
    return std::exp2(w + (h - w) * Math::Clamp01(matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace || !engine::Engine::Exists()) return worldSize;
    const auto& e = engine::Engine::Current();
    return Vector2(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())) / scaleFactor();
}
