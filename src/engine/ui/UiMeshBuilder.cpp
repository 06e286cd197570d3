// SPDX-License-Identifier: MIT
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Registry.h"
#include "platform/log.h"

namespace engine {
namespace {

// In texels: the shader scales them by the atlas's size at draw time, which may have grown while
// this frame's quads were built.
Rect UvOf(const AtlasRegion& a) {
    return {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.width), static_cast<float>(a.height)};
}

// The largest centred square: a 100 x 40 rectangle gives a side of 40, moved 30 to the right.
Rect Square(Rect r) {
    float s = std::min(r.width, r.height);
    return {r.x + (r.width - s) * 0.5f, r.y + (r.height - s) * 0.5f, s, s};
}

// Decodes one UTF-8 sequence and moves i past it; i must be below s.size(). The lead byte gives
// the number of continuation bytes, each adding six bits: C3 A9 leaves 3 after the mask, then (3
// << 6) | 0x29 = 0xE9. A sequence cut off by the end of the text stops there.
std::uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
    std::uint32_t c = byte(i++);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= (0x3Fu >> extra);
    for (; extra > 0 && i < s.size(); --extra) c = (c << 6) | (byte(i++) & 0x3F);
    return c;
}

}  // namespace

// There is at least one line, even for an empty text. Carriage returns are dropped, so "\r\n"
// breaks once.
TextLines SplitLines(std::string_view text) {
    TextLines lines(1);
    for (size_t i = 0; i < text.size();) {
        std::uint32_t c = NextCodepoint(text, i);
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back().push_back(c);
    }
    return lines;
}

// Adds up advances and kerning of the plain glyphs, the same sum by which AddGlyphs aligns a line.
// A glyph the cache can't give adds no advance.
int LinesWidth(GlyphCache& glyphs, const TextLines& lines, int px, bool bold) {
    const FontKey key{px, bold, 0};
    int widest = 0;
    for (const auto& line : lines) {
        int width = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (const Glyph* g = glyphs.Get(key, line[i])) width += g->advance;
            if (i > 0) width += glyphs.Kerning(key, line[i - 1], line[i]);
        }
        widest = std::max(widest, width);
    }
    return widest;
}

// The first guess scales the size by the ratio of widths: 20 px with a width of 200 and room for
// 150 starts at 15, then goes down a pixel at a time while the measured width is still too great.
int FittedPixelSize(GlyphCache& glyphs, const TextLines& lines, int px, bool bold, float widthPx) {
    constexpr int kSmallest = 4;
    int width = LinesWidth(glyphs, lines, px, bold);
    if (static_cast<float>(width) <= widthPx || px <= kSmallest || width <= 0) return px;
    // Glyph widths scale nearly with the size; hinting may leave a pixel over, so step down from there.
    int fitted = std::max(kSmallest, static_cast<int>(std::floor(static_cast<float>(px) * widthPx / static_cast<float>(width))));
    while (fitted > kSmallest && static_cast<float>(LinesWidth(glyphs, lines, fitted, bold)) > widthPx) --fitted;
    return fitted;
}

namespace {

constexpr float kVignetteBand = 0.22f;  // of the shorter side: the width of a vignette's red edge

// Column and Row rely on the order of TextAnchor's values, three to a row from the top left: value
// 5 is column 2, row 1, the right edge at middle height.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

// Disabled wins over pressed. It keeps a quarter of the colour over its grey and darkens the
// result: pure red has grey 0.3, so its red becomes (0.225 + 0.25) * 0.82, about 0.39.
Color ButtonLook(Color c, bool disabled, bool pressed) {
    if (disabled) {
        float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
        Vector3 rgb = glm::mix(Vector3(grey), Vector3(c), 0.25f) * 0.82f;
        return {rgb, c.a * 0.85f};
    }
    if (pressed) return {Vector3(c) * 0.82f, c.a};
    return c;
}

// Rebuilds both lists from nothing, while reported_ lives on between builds. Batches are stored in
// drawing order; canvases of equal order keep the registry's order, which ScreenCanvasesTopFirst
// reverses for hits, so the two must change together.
void UiMeshBuilder::Build(const FrameView& view) {
    vertices_.clear();
    batches_.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : Registry<Canvas>::All())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // World canvases first (they sit in the scene), then screen canvases from the bottom up.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        bool wa = a->renderMode == Canvas::RenderMode::WorldSpace, wb = b->renderMode == Canvas::RenderMode::WorldSpace;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : canvases) AddCanvas(*c, view);
}

// Appends the canvas's quads to the shared vertex list and records their range as one batch. Only
// the canvas's descendants are drawn, not components on its own object.
void UiMeshBuilder::AddCanvas(Canvas& canvas, const FrameView& view) {
    UiBatch batch;
    batch.first = static_cast<int>(vertices_.size());
    Space space;
    if (canvas.renderMode == Canvas::RenderMode::WorldSpace) {
        if (!view.hasCamera) return;
        batch.world = true;
        batch.overWorld = canvas.overWorld;
        const Matrix4 model = canvas.transform()->localToWorldMatrix();
        batch.matrix = view.viewProj * model;
        // Layout positions count from the bottom-left corner but the model's origin is the
        // canvas's centre, hence the shift by half the size. k stays 1, as the matrix does the
        // scaling.
        space.origin = -canvas.worldSize * 0.5f;
        // Text is rasterised at about the size it shows on the screen.
        Vector4 a = batch.matrix * Vector4(0, 0, 0, 1), b = batch.matrix * Vector4(1, 0, 0, 1);
        // Projects two points one layout unit apart and turns their distance into pixels: 0.002
        // apart in a view 1920 wide gives 0.002 * 0.5 * 1920 = 1.92. If either point is not in
        // front of the camera, the division would be meaningless and 1 is used.
        float ppu = (a.w > 0 && b.w > 0) ? glm::length(Vector2(b) / b.w - Vector2(a) / a.w) * 0.5f * static_cast<float>(view.width) : 1.0f;
        // The upper bound keeps a close canvas from asking for huge glyphs; the lower one keeps
        // glyphPx above zero, since text code divides by it.
        space.glyphPx = std::clamp(ppu, 0.05f, 4.0f);
    } else {
        batch.matrix = Matrix4(1.0f);
        space.k = canvas.scaleFactor() * view.pixelRatio;
        space.glyphPx = space.k;
    }
    const auto& children = canvas.transform()->children();
    for (Transform* t : children) AddNode(t->gameObject(), {}, space);
    batch.count = static_cast<int>(vertices_.size()) - batch.first;
    if (batch.count > 0) batches_.push_back(batch);
}

// The look is passed by value, so a button's state reaches its own subtree but not its siblings.
// Disabled is inherited once set, while pressed is replaced by each enabled button further down.
// An object's image comes before its text and both before its children, so later quads cover
// earlier ones.
void UiMeshBuilder::AddNode(GameObject* o, Look look, const Space& space) {
    if (!o->activeSelf()) return;
    if (const Button* b = o->GetComponent<Button>(); b && b->enabled()) {
        look.disabled = look.disabled || !b->interactable();
        look.pressed = b->pressed();
    }
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
        Rect c = rt->canvasRect();
        Rect r{space.origin.x + c.x * space.k, space.origin.y + c.y * space.k, c.width * space.k, c.height * space.k};
        if (const Image* img = o->GetComponent<Image>(); img && img->enabled()) AddImage(*img, r, look, space);
        if (const Text* txt = o->GetComponent<Text>(); txt && txt->enabled()) AddText(*txt, r, look, space);
    }
    for (Transform* t : o->transform()->children()) AddNode(t->gameObject(), look, space);
}

void UiMeshBuilder::AddImage(const Image& image, Rect r, Look look, const Space& space) {
    const Color c = image.buttonLook ? ButtonLook(image.color, look.disabled, look.pressed) : image.color;
    if (c.a <= 0.0f) return;
    if (image.sprite.rfind("glyph:", 0) == 0) return AddGlyphSprite(std::string_view(image.sprite).substr(6), r, c, space);
    SpriteInfo s = sprites_.Find(image.sprite);
    if (!s.known && reported_.insert(image.sprite).second)
        Debug::Log("ui: no sprite named \"" + image.sprite + "\"; drawn as a rectangle");
    float radius = 0.0f;
    // At most 28 layout units and never over half the shorter side: at k = 2, an 80-pixel-high box
    // is limited to 40, not 56.
    if (s.kind == SpriteKind::Rounded) radius = std::min(std::min(r.width, r.height) * 0.5f, 28.0f * space.k);
    // A pill is a rounded rectangle with the greatest radius, so it goes on under the Rounded
    // kind. Both assignments belong to the if.
    if (s.kind == SpriteKind::Pill) radius = std::min(r.width, r.height) * 0.5f, s.kind = SpriteKind::Rounded;
    Rect uv{};
    // A field keeps its proportions in a centred square, while a picture is stretched over the
    // whole rectangle.
    if (s.kind == SpriteKind::Field) r = Square(r), uv = UvOf(s.region);
    if (s.kind == SpriteKind::Picture) uv = UvOf(s.region);
    // Leaves before the fill settings are used, so a vignette is drawn whole whatever its
    // fillMethod.
    if (s.kind == SpriteKind::Vignette) return Frame(r, c, kVignetteBand * std::min(r.width, r.height));
    Quad(r, uv, c, s.kind, radius, image.fillMethod == Image::FillMethod::None ? nullptr : &image);
}

void UiMeshBuilder::AddText(const Text& text, Rect r, Look look, const Space& space) {
    if (text.text.empty() || !glyphs_.ready()) return;
    // Translated before splitting, so the translation decides the number of lines.
    const TextLines lines = SplitLines(translation_ ? translation_->Translate(text.text) : text.text);
    const float s = space.k / space.glyphPx;  // output units per raster pixel
    const int wanted = std::max(4, static_cast<int>(std::lround(text.fontSize * space.glyphPx)));
    // A fifth of the size on each side keeps a shrunk label off its button's edges.
    const float room = r.width / s - 0.4f * static_cast<float>(wanted);
    // When the margins alone use up the width, the wanted size is kept instead of shrinking the
    // text to the minimum.
    const int px = room > 0.0f ? FittedPixelSize(glyphs_, lines, wanted, text.bold, room) : wanted;
    // Pressed is passed as false: a press darkens images with buttonLook but leaves the text as it
    // is.
    Color c = ButtonLook(text.color, look.disabled, false);
    if (text.outlineColor.a > 0.0f) {
        // About 7% of the size and at least one pixel: 32 px gives 2, 10 px gives 1. The outline's
        // quads go in first so that the fill lies over them.
        int outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(px) * 0.07f)));
        AddGlyphs(text, lines, px, r, ButtonLook(text.outlineColor, look.disabled, false), outline, space);
    }
    AddGlyphs(text, lines, px, r, c, 0, space);
}

void UiMeshBuilder::AddGlyphs(const Text& text, const TextLines& lines, int px, Rect r, Color color, int outline,
                              const Space& space) {
    const FontKey key{px, text.bold, outline};
    const float s = space.k / space.glyphPx;  // output units per raster pixel
    const float lineSkip = static_cast<float>(glyphs_.LineSkip(key)) * s;
    const float blockHeight = lineSkip * static_cast<float>(lines.size());
    const int row = Row(text.alignment), column = Column(text.alignment);
    // y runs upward, so top is the block's upper edge and falls by a lineSkip per line. Two lines
    // of 20 centred in a height of 100 start at 50 + 20 = 70 and end at 30.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + r.height * 0.5f + blockHeight * 0.5f : r.y + blockHeight;
    for (const auto& line : lines) {
        float width = 0.0f;
        for (size_t i = 0; i < line.size(); ++i) {
            if (const Glyph* g = glyphs_.Get({px, text.bold, 0}, line[i])) width += static_cast<float>(g->advance) * s;
            if (i > 0) width += static_cast<float>(glyphs_.Kerning(key, line[i - 1], line[i])) * s;
        }
        float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.x + r.width - width;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0) pen += static_cast<float>(glyphs_.Kerning(key, line[i - 1], line[i])) * s;
            const Glyph* g = glyphs_.Get(key, line[i]);
            // An outlined glyph moves the pen by the plain glyph's advance, so the outline pass
            // does not drift away from the fill pass.
            const Glyph* plain = outline ? glyphs_.Get({px, text.bold, 0}, line[i]) : g;
            if (!g || !plain) continue;
            // A glyph without a bitmap, such as a space, draws nothing but still moves the pen.
            if (g->region.width > 0) {
                float w = static_cast<float>(g->region.width) * s, h = static_cast<float>(g->region.height) * s;
                Rect q{pen + static_cast<float>(g->offsetX) * s, top - static_cast<float>(g->offsetY) * s - h, w, h};
                Quad(q, UvOf(g->region), color, SpriteKind::Glyph, 0.0f, nullptr);
            }
            pen += static_cast<float>(plain->advance) * s;
        }
        top -= lineSkip;
    }
}

void UiMeshBuilder::AddGlyphSprite(std::string_view utf8, Rect r, Color color, const Space& space) {
    if (utf8.empty() || !glyphs_.ready()) return;
    size_t i = 0;
    std::uint32_t cp = NextCodepoint(utf8, i);
    Rect box = Square(r);
    // The glyph is sized to 80% of the box, converted from output units to raster pixels. Only the
    // first code point of the name is drawn.
    const int px = std::max(4, static_cast<int>(std::lround(box.height * 0.8f * space.glyphPx / space.k)));
    const Glyph* g = glyphs_.Get({px, true, 0}, cp);
    if (!g || g->region.width == 0) return;
    const float s = space.k / space.glyphPx;
    float w = static_cast<float>(g->region.width) * s, h = static_cast<float>(g->region.height) * s;
    // Centred by its bitmap's size, not by advance and baseline as in running text.
    Quad({box.x + (box.width - w) * 0.5f, box.y + (box.height - h) * 0.5f, w, h}, UvOf(g->region), color,
         SpriteKind::Glyph, 0.0f, nullptr);
}

// Four strips round the clear middle, each with its place in the whole rectangle, so the shader
// sees one rectangle; the middle is never drawn, which keeps a full-screen vignette cheap.
void UiMeshBuilder::Frame(Rect r, Color c, float band) {
    // Beyond half the shorter side, opposite strips would overlap.
    band = std::min(band, std::min(r.width, r.height) * 0.5f);
    auto vertex = [&](float px, float py) {
        const float fx = px / r.width, fy = py / r.height;
        // The band's width travels in the radius field.
        return UiVertex{r.x + px, r.y + py, 0, 0, c.r, c.g, c.b, c.a, fx, fy, r.width, r.height, band,
                        static_cast<float>(SpriteKind::Vignette), 0, 1, 0, 0.0f};
    };
    auto strip = [&](float x0, float y0, float x1, float y1) {
        UiVertex a = vertex(x0, y0), b = vertex(x1, y0), d = vertex(x1, y1), e = vertex(x0, y1);
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    };
    // The bottom and top strips take the corners and the side strips fit between them, so no
    // translucent pixel is blended twice.
    strip(0, 0, r.width, band);
    strip(0, r.height - band, r.width, r.height);
    strip(0, band, band, r.height - band);
    strip(r.width - band, band, r.width, r.height - band);
}

// Adds two triangles. A partial fill does not shrink the quad: method, amount and end go into each
// vertex for the shader to use. A null fill means whole, and a fill of zero adds no vertices.
void UiMeshBuilder::Quad(Rect r, Rect uv, Color c, SpriteKind kind, float radius, const Image* fill) {
    float method = 0, amount = 1, fromEnd = 0;
    if (fill) {
        method = static_cast<float>(fill->fillMethod);
        amount = Math::Clamp01(fill->fillAmount);
        fromEnd = fill->fillFromEnd ? 1.0f : 0.0f;
        if (amount <= 0.0f) return;
    }
    auto vertex = [&](float fx, float fy) {
        // Atlas rows run top-down while quads run bottom-up.
        return UiVertex{r.x + r.width * fx, r.y + r.height * fy, uv.x + uv.width * fx, uv.y + uv.height * (1.0f - fy),
                        c.r, c.g, c.b, c.a, fx, fy, r.width, r.height, radius, static_cast<float>(kind),
                        method, amount, fromEnd, 0.0f};
    };
    UiVertex a = vertex(0, 0), b = vertex(1, 0), d = vertex(1, 1), e = vertex(0, 1);
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

}  // namespace engine
