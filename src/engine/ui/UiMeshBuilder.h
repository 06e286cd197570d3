// SPDX-License-Identifier: MIT
#pragma once
// Turns the canvases into quads for the UI shader: screen canvases in drawable pixels, world
// canvases in their own layout units. GL-free, so its output can be checked headless.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FrameView.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Translation.h"
#include "platform/ui.h"

namespace engine {

using TextLines = std::vector<std::vector<std::uint32_t>>;

struct UiVertex {
    float x, y;
    float u, v;             // atlas texels
    float r, g, b, a;
    float lx, ly;           // position inside the quad, 0..1, y up
    float w, h, radius, kind;  // quad size in output units, corner radius, SpriteKind
    float method, amount, fromEnd, pad;
};

struct UiBatch {
    Matrix4 matrix{1.0f};
    int first = 0;
    int count = 0;
    bool world = false;
    bool overWorld = false;  // a world canvas drawn over everything in the world
};

class UiMeshBuilder {
public:
    /// `translation` (kept, may be null) gives the texts as drawn.
    UiMeshBuilder(GlyphCache& glyphs, SpriteSet& sprites, const Translation* translation = nullptr)
        : glyphs_(glyphs), sprites_(sprites), translation_(translation) {}
    void Build(const FrameView& view);
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

private:
    struct Look {
        bool disabled = false;
        bool pressed = false;
    };
    struct Space {
        float k = 1.0f;        // output units per layout unit
        float glyphPx = 1.0f;  // raster pixels per layout unit for text
        Vector2 origin{0.0f};  // output position of the canvas's bottom-left corner
    };
    void AddCanvas(Canvas& canvas, const FrameView& view);
    void AddNode(GameObject* o, Look look, const Space& space);
    void AddImage(const Image& image, Rect r, Look look, const Space& space);
    void AddText(const Text& text, Rect r, Look look, const Space& space);
    void AddGlyphs(const Text& text, const TextLines& lines, int px, Rect r, Color color, int outline, const Space& space);
    void AddGlyphSprite(std::string_view utf8, Rect r, Color color, const Space& space);
    void Quad(Rect r, Rect uv, Color c, SpriteKind kind, float radius, const Image* fill);
    /// Only the band along the edges of `r`, `band` wide: the rest of a vignette is clear.
    void Frame(Rect r, Color c, float band);

    GlyphCache& glyphs_;
    SpriteSet& sprites_;
    const Translation* translation_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::set<std::string, std::less<>> reported_;  // unknown sprites, logged once each
};

/// The lines of a text, as code points; lines break at '\n' only.
TextLines SplitLines(std::string_view utf8);
/// The widest line's width in raster pixels at `px`.
int LinesWidth(GlyphCache& glyphs, const TextLines& lines, int px, bool bold);
/// The raster size at which the lines fit `widthPx` raster pixels: `px` when they already do, else
/// the largest smaller size that does (never below 4): a long text shrinks rather than spills over.
int FittedPixelSize(GlyphCache& glyphs, const TextLines& lines, int px, bool bold, float widthPx);

/// Colour as drawn under a disabled or pressed button.
Color ButtonLook(Color c, bool disabled, bool pressed);

}  // namespace engine
