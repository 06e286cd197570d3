// SPDX-License-Identifier: MIT
#include "engine/ui/UiPass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlShader.h"
#include "engine/render/ShaderSources.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {
namespace {

// Turns the builder's quads into GL draw calls. Prepare comes first in a frame: it rebuilds the
// vertices, uploads what changed in the two atlases and refills the one vertex buffer. DrawWorld
// and DrawScreen set the depth state, then share DrawBatches, which picks their batches out of
// that same buffer. Construction, drawing and destruction all need the GL context to be current.
void SetFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Members are built in the order the class declares them, so the atlases exist before the sprites,
// glyphs and builder that are handed references to them.
UiPass::UiPass(bool gles)
    : atlas_(std::make_unique<UiAtlas>()),
      pictures_(std::make_unique<PictureAtlas>()),
      sprites_(std::make_unique<SpriteSet>(*atlas_, pictures_.get())),
      glyphs_(std::make_unique<GlyphCache>(*atlas_)),
      translation_(std::make_unique<Translation>(Translation::ForEnvironment())),
      builder_(std::make_unique<UiMeshBuilder>(*glyphs_, *sprites_, translation_.get())) {
    program_ = BuildProgram(gles, shaders::kUiVs, shaders::kUiFs, "ui");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    // Floats per attribute at locations 0 to 5, tightly packed: byte offsets 0, 8, 16, 32, 40 and
    // 56, 72 bytes in all. A change to UiVertex or to the shader's inputs has to be matched here.
    const int sizes[] = {2, 2, 4, 2, 4, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
    // The textures get their storage at the first frame, at the size the atlases have grown to.
    glGenTextures(1, &atlasTexture_.id);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_.id);
    SetFilters();
    glGenTextures(1, &pictureTexture_.id);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_.id);
    SetFilters();
}

UiPass::~UiPass() {
    // The builder goes before the glyph cache it was given.
    builder_.reset();
    glyphs_.reset();
    glDeleteTextures(1, &atlasTexture_.id);
    glDeleteTextures(1, &pictureTexture_.id);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// A new height needs new storage, filled whole; otherwise only the changed rows go.
void UiPass::Upload(AtlasTexture& texture, UiAtlas& atlas) {
    // The height starts at 0, so the first upload of an atlas with any rows takes the full path
    // and creates the storage.
    const bool resized = texture.height != atlas.height();
    if (!resized && atlas.dirtyEnd() <= atlas.dirtyBegin()) return;
    const GLenum format = atlas.channels() == 4 ? GL_RGBA : GL_RED;
    const GLint internal = atlas.channels() == 4 ? GL_RGBA8 : GL_R8;
    const size_t row = static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.channels());
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // Rows are packed without padding; GL's default alignment of 4 would skew one-channel rows
    // whose width is no multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (resized) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, atlas.width(), atlas.height(), 0, format, GL_UNSIGNED_BYTE, atlas.pixels());
        texture.height = atlas.height();
    } else {
        // The dirty range excludes its end: begin 10 and end 14 send the 4 rows 10 to 13.
        const int y = atlas.dirtyBegin(), h = atlas.dirtyEnd() - atlas.dirtyBegin();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, atlas.width(), h, format, GL_UNSIGNED_BYTE,
                        atlas.pixels() + static_cast<size_t>(y) * row);
    }
    atlas.MarkUploaded();
}

void UiPass::Prepare(const FrameView& view) {
    // Both draws add to this count, so it covers the whole frame once DrawScreen is done.
    drawCalls_ = 0;
    // A full atlas starts over: icons again, glyphs as this frame needs them.
    if (atlas_->overflowed()) {
        atlas_->Clear();
        glyphs_->Forget();
        sprites_->Forget();
    }
    pictures_->Sync();
    builder_->Build(view);
    // Uploading follows Build because building the text can add glyphs to the atlas.
    Upload(atlasTexture_, *atlas_);
    Upload(pictureTexture_, pictures_->image());
    const auto& v = builder_->vertices();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
}

void UiPass::DrawBatches(const FrameView& view, bool world) {
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_.id);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pictureTexture_.id);
    glUniform1i(glGetUniformLocation(program_, "uPictures"), 1);
    const UiAtlas& pictures = pictures_->image();
    // The scales are worked out at each draw, since an atlas can grow in height between frames.
    glUniform2f(glGetUniformLocation(program_, "uAtlasScale"), 1.0f / static_cast<float>(atlas_->width()),
                1.0f / static_cast<float>(atlas_->height()));
    glUniform2f(glGetUniformLocation(program_, "uPictureScale"), 1.0f / static_cast<float>(pictures.width()),
                1.0f / static_cast<float>(pictures.height()));
    // Unit 0 is made active again so that later texture binds, such as those in Upload, do not
    // replace the picture texture on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // One unit is one pixel of the view, with the origin at the bottom left and y upward.
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(view.width), 0.0f, static_cast<float>(view.height));
    const GLint matrix = glGetUniformLocation(program_, "uMatrix");
    for (const UiBatch& b : builder_->batches()) {
        if (b.world != world) continue;
        const Matrix4 m = world ? b.matrix : screen;
        // Each world batch sets the depth test for itself, so none inherits the state of the batch
        // before it.
        if (world) b.overWorld ? glDisable(GL_DEPTH_TEST) : glEnable(GL_DEPTH_TEST);
        glUniformMatrix4fv(matrix, 1, GL_FALSE, glm::value_ptr(m));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls_;
    }
}

void UiPass::DrawWorld(const FrameView& view) {
    glEnable(GL_DEPTH_TEST);
    // World quads are tested against the scene's depth but write none. The mask must be restored
    // afterwards, as it also blocks depth clears.
    glDepthMask(GL_FALSE);
    DrawBatches(view, true);
    glDepthMask(GL_TRUE);
}

void UiPass::DrawScreen(const FrameView& view) {
    glDisable(GL_DEPTH_TEST);
    DrawBatches(view, false);
}

}  // namespace engine
