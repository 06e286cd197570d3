// SPDX-License-Identifier: MIT
#include "engine/render/GlRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshPass.h"
#include "engine/render/ParticlePass.h"
#include "engine/ui/UiPass.h"
#include "engine/window/SdlWindow.h"
#include "platform/render.h"

namespace engine {

GlRenderer::GlRenderer(SdlWindow& window)
    : window_(window),
      mesh_(std::make_unique<MeshPass>(window.gles())),
      particles_(std::make_unique<ParticlePass>(window.gles())),
      ui_(std::make_unique<UiPass>(window.gles())) {
    ReleaseCompiler();
}

// The first frame needs only the programs it draws; the particles' (the menu shows none) follows
// right after it.
void GlRenderer::BuildTheRest() {
    particles_->BuildProgram();
    ReleaseCompiler();
    allBuilt_ = true;
}

// Once the programs in hand are built, the driver may drop its compiler's tables (some megabytes in Mesa).
void GlRenderer::ReleaseCompiler() {
    if (GlCanReleaseCompiler(window_.gles())) glReleaseShaderCompiler();
}

GlRenderer::~GlRenderer() = default;

FrameView GlRenderer::MakeView(Engine& engine) const {
    FrameView v;
    int x = 0, y = 0;
    window_.GameViewport(x, y, v.width, v.height);
    v.width = std::max(1, v.width);
    v.height = std::max(1, v.height);
    v.pixelRatio = static_cast<float>(v.width) / static_cast<float>(std::max(1, engine.screenWidth()));
    if (const Camera* cam = Camera::main()) {
        v.view = cam->drawnWorldToCameraMatrix();
        v.proj = cam->projectionMatrix();
        v.viewProj = v.proj * v.view;
        v.cameraPosition = cam->transform()->position() + cam->transform()->rotation() * cam->drawOffset;
        v.hasCamera = true;
    }
    return v;
}

void GlRenderer::Draw(Engine& engine, const RenderSettingsState& look) {
    if (framesDrawn_++ > 0 && !allBuilt_) BuildTheRest();
    last_ = MakeView(engine);
    last_.look = look;
    ClearWithBars(look.skyHorizon);
    ui_->Prepare(last_);
    if (last_.hasCamera) {
        mesh_->DrawMeshes(last_);
        mesh_->DrawSky(last_);
        mesh_->DrawShadows(last_);
        particles_->Draw(last_);
        ui_->DrawWorld(last_);
    }
    ui_->DrawScreen(last_);
}

// The bars beside a portrait game area in a wide window are black; the area itself starts as sky.
void GlRenderer::ClearWithBars(Color horizon) {
    window_.DrawableSize(drawableWidth_, drawableHeight_);
    int x = 0, y = 0, w = 0, h = 0;
    window_.GameViewport(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (w < drawableWidth_) {
        glViewport(0, 0, drawableWidth_, drawableHeight_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(x, y, last_.width, last_.height);
    glScissor(x, y, last_.width, last_.height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

int GlRenderer::drawCalls() const { return mesh_->lastDrawCalls() + ui_->lastDrawCalls(); }

Image8 GlRenderer::ReadPixels() const {
    Image8 img;
    img.width = drawableWidth_;  // the whole window, bars and all
    img.height = drawableHeight_;
    std::vector<std::uint8_t> raw(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom-up; images top-down.
    img.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace engine
