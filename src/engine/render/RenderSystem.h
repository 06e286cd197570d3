// SPDX-License-Identifier: MIT
#pragma once
// The render facility's share of the frame: particles advance in the animation stage (headless
// too); with a window, the frame is drawn in the render stage and shown on the next vertical blank.

#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSettingsState.h"

namespace engine {

class Engine;
class Screen;

class RenderSystem final : public EngineSystem {
public:
    /// Without a window nothing is drawn; with one, the window's renderer draws. Reads effects.json
    /// and models.json; throws DataError when either is malformed.
    RenderSystem(Engine& engine, Screen* window);
    ~RenderSystem() override;
    void StepAnimation(float dt) override;
    void Render() override;

    bool drawing() const { return window_ != nullptr; }
    /// The models and effects read at start.
    const RenderContent& content() const { return content_; }
    /// The scene-wide look; each engine starts from the default one.
    RenderSettingsState& look() { return look_; }
    /// Draws the current frame again without showing it and reads it back; empty when headless.
    Image8 Capture();
    int drawCalls() const;
    /// Milliseconds of the last frame spent issuing the drawing and in the swap (which waits for
    /// the driver to finish it).
    double lastDrawMs() const { return drawMs_; }
    double lastSwapMs() const { return swapMs_; }

private:
    Engine& engine_;
    Screen* window_;
    RenderContent content_;
    RenderSettingsState look_;
    double drawMs_ = 0.0;
    double swapMs_ = 0.0;
};

}  // namespace engine
