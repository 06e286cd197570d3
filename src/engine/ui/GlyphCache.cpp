// SPDX-License-Identifier: MIT
#include "engine/ui/GlyphCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "platform/data.h"
#include "platform/log.h"

namespace engine {
namespace {

// Draws glyphs on demand into the UI atlas and remembers them by font key and codepoint, with
// kerning and line measures cached apart. A cache miss goes through ready, which starts FreeType
// and finds the font files once, then Font, which opens the regular or bold face once and switches
// it to the key's size and outline. Keys of one weight share that face, so its measures must be
// read before Font is called with another key.
std::string FindFont(const char* file) {
    std::vector<std::filesystem::path> dirs = {Content::Directory() / "fonts", "/usr/share/fonts/truetype/dejavu",
                                               "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
    for (const auto& d : dirs) {
        // With the error code, a directory that cannot be looked into is passed over instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::exists(d / file, ec)) return (d / file).string();
    }
    return {};
}

// The glyph's coverage cropped to its ink, so blank rows and columns take no atlas space.
Glyph Crop(UiAtlas& atlas, const GlyphImage& image) {
    Glyph g;
    g.advance = image.advance;
    auto ink = [&](int x, int y) { return image.coverage[static_cast<size_t>(y * image.width + x)] > 0; };
    // The box starts inside out, so the first ink pixel sets all four edges and x1 stays -1 for a
    // blank image. Ink in columns 2 to 5 gives a width of 4.
    int x0 = image.width, y0 = image.rows, x1 = -1, y1 = -1;
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.width; ++x)
            if (ink(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    auto region = atlas.Allocate(w, h);
    // With no room in the atlas the glyph keeps its advance, so the text after it stays in place.
    if (!region) return g;
    // The source starts at the first ink column and row but steps by the full image width: at
    // width 8, x0 2 and y0 1, rows begin at bytes 10, 18 and so on.
    atlas.Write(*region, image.coverage.data() + y0 * image.width + x0, image.width);
    g.region = *region;
    g.offsetX = image.left + x0;
    g.offsetY = image.top + y0;
    return g;
}

std::string Hex(std::uint32_t codepoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

}  // namespace

GlyphCache::GlyphCache(UiAtlas& atlas) : atlas_(atlas) {}

GlyphCache::~GlyphCache() {
    // Faces must close before the library, since FT_Done_FreeType destroys the faces still open
    // and their destructors would then use freed memory.
    for (Face& face : faces_) face.font.reset();
    if (library_) ft_->done(library_);
}

bool GlyphCache::ready() {
    if (!started_) Start();
    return library_ && !regular_.empty();
}

void GlyphCache::Start() {
    // Set before the work, so a failed start is logged once and not repeated for each label.
    started_ = true;
    std::string error;
    const FontLibrary* ft = OpenFontLibrary(error);
    if (!ft) {
        Debug::Log("text: " + error + "; labels are not drawn");
        return;
    }
    if (const FT_Error e = ft->init(&library_)) {
        library_ = nullptr;
        Debug::Log("text: FreeType does not start (error " + std::to_string(e) + "); labels are not drawn");
        return;
    }
    ft_ = ft;
    regular_ = FindFont("DejaVuSans.ttf");
    bold_ = FindFont("DejaVuSans-Bold.ttf");
    // Without the bold file, bold keys are drawn with the regular one.
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty()) Debug::Log("text: DejaVu Sans not found (install fonts-dejavu-core); labels are not drawn");
}

FontFace* GlyphCache::Font(const FontKey& key) {
    Face& face = faces_[key.bold ? 1 : 0];
    if (!face.tried) {
        face.tried = true;
        std::string error;
        face.font = FontFace::Open(*ft_, library_, key.bold ? bold_ : regular_, error);
        if (!face.font) Debug::Log("text: the font " + error + "; labels in it are not drawn");
    }
    FontFace* f = face.font.get();
    if (!f) return nullptr;
    if (f->pixelSize() != key.pixelSize) f->SetSize(key.pixelSize);
    if (f->outline() != key.outline) f->SetOutline(key.outline);
    // A refused size leaves the face at its old one; null here keeps glyphs of the wrong size out
    // of the cache.
    return f->pixelSize() == key.pixelSize ? f : nullptr;
}

const Glyph* GlyphCache::Get(const FontKey& key, std::uint32_t codepoint) {
    auto id = std::make_pair(key, codepoint);
    if (auto it = glyphs_.find(id); it != glyphs_.end()) return &it->second;
    FontFace* f = ready() ? Font(key) : nullptr;
    if (!f) return nullptr;
    const std::uint32_t drawn = f->Provides(codepoint) ? codepoint : '?';
    Glyph g;
    if (const std::optional<GlyphImage> image = f->Draw(drawn)) g = Crop(atlas_, *image);
    else Debug::Log("text: the glyph " + Hex(drawn) + " cannot be drawn; it is left blank");
    // A glyph that failed to draw is kept as well, so its message is not logged again for this
    // key.
    return &glyphs_.emplace(id, g).first->second;
}

// Measures are kept per size, so drawing text every frame does not switch the face between sizes.
int GlyphCache::Kerning(const FontKey& key, std::uint32_t previous, std::uint32_t codepoint) {
    // The outline is dropped from the key, so outlined and plain text of one size and weight share
    // an entry.
    const FontKey plain{key.pixelSize, key.bold, 0};
    const auto id = std::make_tuple(plain, previous, codepoint);
    if (auto it = kerning_.find(id); it != kerning_.end()) return it->second;
    FontFace* f = ready() ? Font(plain) : nullptr;
    // Without a face the zero is cached too, unlike in LinesOf, which stores nothing then.
    const int k = f ? f->Kerning(previous, codepoint) : 0;
    return kerning_.emplace(id, k).first->second;
}

const GlyphCache::Lines* GlyphCache::LinesOf(const FontKey& key) {
    const FontKey plain{key.pixelSize, key.bold, 0};
    if (auto it = lines_.find(plain); it != lines_.end()) return &it->second;
    FontFace* f = ready() ? Font(plain) : nullptr;
    if (!f) return nullptr;
    return &lines_.emplace(plain, Lines{f->ascent(), f->lineSkip()}).first->second;
}

int GlyphCache::Ascent(const FontKey& key) {
    const Lines* l = LinesOf(key);
    // The em size stands in when there is no face, so layout still gets a usable height.
    return l ? l->ascent : key.pixelSize;
}

int GlyphCache::LineSkip(const FontKey& key) {
    const Lines* l = LinesOf(key);
    return l ? l->skip : key.pixelSize;
}

}  // namespace engine
