#pragma once
// Draws one frame into the window's back buffer: sky, meshes, ground shadows, particles, then the UI.

#include <memory>

#include "engine/render/FrameView.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class MeshPass;
class ParticlePass;
class UiPass;

class GlRenderer {
public:
    /// Needs the window's context current; throws std::runtime_error when a shader does not build.
    explicit GlRenderer(SdlWindow& window);
    ~GlRenderer();
    void Draw(Engine& engine, const RenderSettingsState& look);
    /// The back buffer as drawn by the last Draw, top row first.
    Image8 ReadPixels() const;
    int drawCalls() const;

private:
    FrameView MakeView(Engine& engine) const;
    SdlWindow& window_;
    std::unique_ptr<MeshPass> mesh_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<UiPass> ui_;
    FrameView last_;
};

}  // namespace engine
