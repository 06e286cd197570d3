// SPDX-License-Identifier: MIT
#pragma once
// Draws one frame into the window's back buffer: sky, meshes, ground shadows, particles, then the UI.

#include <memory>

#include "engine/render/FrameView.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderSettingsState.h"

namespace engine {

class MeshPass;
class ParticlePass;
class SdlWindow;
class UiPass;

class GlRenderer final : public FrameRenderer {
public:
    /// Needs the window's context current; throws std::runtime_error when a shader does not build
    /// (the particles' one, built after the first frame, throws from the second frame's Draw).
    explicit GlRenderer(SdlWindow& window);
    ~GlRenderer() override;
    void Draw(Engine& engine, const RenderSettingsState& look) override;
    Image8 ReadPixels() const override;
    int drawCalls() const override;

private:
    FrameView MakeView(Engine& engine) const;
    void ClearWithBars(Color horizon);
    void BuildTheRest();
    void ReleaseCompiler();
    SdlWindow& window_;
    std::unique_ptr<MeshPass> mesh_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<UiPass> ui_;
    FrameView last_;  // the game area's view
    int framesDrawn_ = 0;
    bool allBuilt_ = false;  // every program, and the compiler released
    int drawableWidth_ = 1;  // the whole window's back buffer
    int drawableHeight_ = 1;
};

}  // namespace engine
