#include "engine/ui/UiPass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlShader.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {
namespace {

const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uMatrix;
uniform vec2 uAtlasScale;    // one over the atlas's size: quads carry texel coordinates
uniform vec2 uPictureScale;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUv = aUv * (aShape.w > 7.5 ? uPictureScale : uAtlasScale);
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// Shapes are distance functions, anti-aliased over one pixel with fwidth, so they stay crisp at
// any size and in world-space canvases.
const char* kFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
float Edge(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
bool Filled() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    if (method == 0 || amount >= 1.0) return true;
    if (method == 3) {
        vec2 p = vLocal - 0.5;
        float a = atan(p.x, p.y) / 6.2831853;
        a = fract(a + 1.0);
        if (vFill.z > 0.5) a = 1.0 - a;
        return a <= amount;
    }
    float t = method == 1 ? vLocal.x : vLocal.y;
    if (vFill.z > 0.5) t = 1.0 - t;
    return t <= amount;
}
void main() {
    if (!Filled()) discard;
    int kind = int(vShape.w + 0.5);
    vec2 size = vShape.xy;
    vec2 p = (vLocal - 0.5) * size;
    float alpha = 1.0;
    if (kind == 1) {
        float r = vShape.z;
        vec2 q = abs(p) - (size * 0.5 - vec2(r));
        alpha = Edge(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
    } else if (kind == 2) {
        vec2 e = p / (size * 0.5);
        alpha = Edge((length(e) - 1.0) * min(size.x, size.y) * 0.5);
    } else if (kind == 3) {
        vec2 e = p / (size * 0.5);
        alpha = Edge((abs(length(e) - 0.85) - 0.15) * min(size.x, size.y) * 0.5);
    } else if (kind == 4) {
        alpha = Edge(0.5 - texture(uAtlas, vUv).r);
    } else if (kind == 5) {
        alpha = texture(uAtlas, vUv).r;
    } else if (kind == 6) {
        alpha = 1.0 - smoothstep(0.2, 1.0, length(vLocal - 0.5) * 2.0);
    } else if (kind == 8) {
        vec4 t = texture(uPictures, vUv);
        if (vColor.a * t.a <= 0.002) discard;
        fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);
        return;
    }
    float a = vColor.a * alpha;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

void SetFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

UiPass::UiPass(bool gles)
    : atlas_(std::make_unique<UiAtlas>()),
      pictures_(std::make_unique<PictureAtlas>()),
      sprites_(std::make_unique<SpriteSet>(*atlas_, pictures_.get())),
      glyphs_(std::make_unique<GlyphCache>(*atlas_)),
      builder_(std::make_unique<UiMeshBuilder>(*glyphs_, *sprites_)) {
    program_ = BuildProgram(gles, kVs, kFs, "ui");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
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
    const bool resized = texture.height != atlas.height();
    if (!resized && atlas.dirtyEnd() <= atlas.dirtyBegin()) return;
    const GLenum format = atlas.channels() == 4 ? GL_RGBA : GL_RED;
    const GLint internal = atlas.channels() == 4 ? GL_RGBA8 : GL_R8;
    const size_t row = static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.channels());
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (resized) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, atlas.width(), atlas.height(), 0, format, GL_UNSIGNED_BYTE, atlas.pixels());
        texture.height = atlas.height();
    } else {
        const int y = atlas.dirtyBegin(), h = atlas.dirtyEnd() - atlas.dirtyBegin();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, atlas.width(), h, format, GL_UNSIGNED_BYTE,
                        atlas.pixels() + static_cast<size_t>(y) * row);
    }
    atlas.MarkUploaded();
}

void UiPass::Prepare(const FrameView& view) {
    drawCalls_ = 0;
    // A full atlas starts over: icons again, glyphs as this frame needs them.
    if (atlas_->overflowed()) {
        atlas_->Clear();
        glyphs_->Forget();
        sprites_->Forget();
    }
    pictures_->Sync();
    builder_->Build(view);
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
    glUniform2f(glGetUniformLocation(program_, "uAtlasScale"), 1.0f / static_cast<float>(atlas_->width()),
                1.0f / static_cast<float>(atlas_->height()));
    glUniform2f(glGetUniformLocation(program_, "uPictureScale"), 1.0f / static_cast<float>(pictures.width()),
                1.0f / static_cast<float>(pictures.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(view.width), 0.0f, static_cast<float>(view.height));
    const GLint matrix = glGetUniformLocation(program_, "uMatrix");
    for (const UiBatch& b : builder_->batches()) {
        if (b.world != world) continue;
        const Matrix4 m = world ? b.matrix : screen;
        glUniformMatrix4fv(matrix, 1, GL_FALSE, glm::value_ptr(m));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls_;
    }
}

void UiPass::DrawWorld(const FrameView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawBatches(view, true);
    glDepthMask(GL_TRUE);
}

void UiPass::DrawScreen(const FrameView& view) {
    glDisable(GL_DEPTH_TEST);
    DrawBatches(view, false);
}

}  // namespace engine
