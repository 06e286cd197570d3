// SPDX-License-Identifier: MIT
#pragma once
// Draws the UI quads with one shader and one atlas texture: world canvases in the scene, then
// screen canvases over everything.

#include <memory>

#include "engine/render/FrameView.h"
#include "engine/render/GlApi.h"

namespace engine {

class UiAtlas;
class PictureAtlas;
class SpriteSet;
class GlyphCache;
class UiMeshBuilder;
class Translation;

class UiPass {
public:
    explicit UiPass(bool gles);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Builds this frame's quads; call once before the two draws.
    void Prepare(const FrameView& view);
    void DrawWorld(const FrameView& view);
    void DrawScreen(const FrameView& view);
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct AtlasTexture {
        GLuint id = 0;
        int height = 0;  // of its storage; 0 before the first upload
    };
    static void Upload(AtlasTexture& texture, UiAtlas& atlas);
    void DrawBatches(const FrameView& view, bool world);
    std::unique_ptr<UiAtlas> atlas_;
    std::unique_ptr<PictureAtlas> pictures_;
    std::unique_ptr<SpriteSet> sprites_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<Translation> translation_;  // the player's language, read once
    std::unique_ptr<UiMeshBuilder> builder_;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    AtlasTexture atlasTexture_;
    AtlasTexture pictureTexture_;
    int drawCalls_ = 0;
};

}  // namespace engine
