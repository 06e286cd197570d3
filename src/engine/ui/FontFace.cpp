// SPDX-License-Identifier: MIT
#include "engine/ui/FontFace.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// A 26.6 fixed-point length rounded up to whole pixels.
int CeilPixels(FT_Pos v) { return static_cast<int>(((v + 63) & -64) / 64); }

std::string Why(FT_Error e) {
    if (e == FT_Err_Cannot_Open_Resource) return "cannot be read";
    if (e == FT_Err_Unknown_File_Format || e == FT_Err_Invalid_File_Format) return "is not a font";
    return "cannot be opened (FreeType error " + std::to_string(e) + ")";
}

// Unicode's default-ignorable format characters (the soft hyphen, joiners, direction marks,
// variation selectors, tags): a text shaper hides them, and so do the labels.
bool Hidden(std::uint32_t c) {
    auto in = [c](std::uint32_t lo, std::uint32_t hi) { return c >= lo && c <= hi; };
    return c == 0x00AD || c == 0x034F || c == 0x061C || in(0x17B4, 0x17B5) || in(0x180B, 0x180E) ||
           in(0x200B, 0x200F) || in(0x202A, 0x202E) || in(0x2060, 0x206F) || in(0xFE00, 0xFE0F) || c == 0xFEFF ||
           in(0xFFF0, 0xFFF8) || in(0x1D173, 0x1D17A) || in(0xE0000, 0xE0FFF);
}

const unsigned char* Row(const FT_Bitmap& b, unsigned y) {
    const unsigned stride = static_cast<unsigned>(b.pitch < 0 ? -b.pitch : b.pitch);
    return b.buffer + static_cast<size_t>(b.pitch < 0 ? b.rows - 1 - y : y) * stride;
}

// Gray levels as they are, one-bit images as full or none.
void CopyCoverage(const FT_Bitmap& b, int left, int top, GlyphImage& image) {
    image.left = left;
    image.top = top;
    image.width = static_cast<int>(b.width);
    image.rows = b.width > 0 ? static_cast<int>(b.rows) : 0;
    image.coverage.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.rows), 0);
    for (unsigned y = 0; y < static_cast<unsigned>(image.rows); ++y) {
        const unsigned char* src = Row(b, y);
        std::uint8_t* dst = image.coverage.data() + static_cast<size_t>(y) * b.width;
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY) std::memcpy(dst, src, b.width);
        if (b.pixel_mode == FT_PIXEL_MODE_MONO)
            for (unsigned x = 0; x < b.width; ++x) dst[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    }
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const FontLibrary& ft, FT_Library library, const std::string& path,
                                         std::string& error) {
    FT_Face face = nullptr;
    if (const FT_Error e = ft.openFace(library, path.c_str(), 0, &face)) {
        error = path + " " + Why(e);
        return nullptr;
    }
    FT_Stroker stroker = nullptr;
    if (const FT_Error e = ft.newStroker(library, &stroker)) {
        ft.closeFace(face);
        error = "no outline stroker (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(ft, face, stroker));
}

FontFace::FontFace(const FontLibrary& ft, FT_Face face, FT_Stroker stroker) : ft_(ft), face_(face), stroker_(stroker) {}

FontFace::~FontFace() {
    ft_.doneStroker(stroker_);
    ft_.closeFace(face_);
}

bool FontFace::SetSize(int pixelSize) {
    if (pixelSize < 1 || ft_.setCharSize(face_, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) return false;
    pixelSize_ = pixelSize;
    const FT_Size_Metrics& m = face_->size->metrics;
    // A scalable face's own design lines, scaled and rounded up; a bitmap face's from its strike.
    ascent_ = CeilPixels(FT_IS_SCALABLE(face_) ? ft_.mulFix(face_->ascender, m.y_scale) : m.ascender);
    lineSkip_ = CeilPixels(FT_IS_SCALABLE(face_) ? ft_.mulFix(face_->height, m.y_scale) : m.height);
    return true;
}

void FontFace::SetOutline(int pixels) {
    outline_ = std::max(0, pixels);
    ft_.setStroker(stroker_, static_cast<FT_Fixed>(outline_) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
}

bool FontFace::Provides(std::uint32_t codepoint) const { return ft_.charIndex(face_, codepoint) != 0; }

std::optional<GlyphImage> FontFace::Draw(std::uint32_t codepoint) {
    if (ft_.loadGlyph(face_, ft_.charIndex(face_, codepoint), kLoadFlags) != 0) return std::nullopt;
    const FT_GlyphSlot slot = face_->glyph;
    // The glyph's own box, as loading preset it (before any outline): the image's place is kept
    // inside the pen-and-ascent box the labels were laid out with.
    const int shiftX = std::max(0, -slot->bitmap_left);
    const int shiftY = std::max(0, slot->bitmap_top - ascent_);
    GlyphImage image;
    image.advance = CeilPixels(slot->metrics.horiAdvance);
    if (Hidden(codepoint)) return image;
    if (!Render(image)) return std::nullopt;
    image.left += shiftX;
    image.top = ascent_ - image.top + shiftY;
    return image;
}

// The loaded glyph's coverage, with its left column and top row from the pen and the baseline.
bool FontFace::Render(GlyphImage& image) {
    FT_GlyphSlot slot = face_->glyph;
    if (outline_ == 0 || slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (ft_.renderGlyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        CopyCoverage(slot->bitmap, slot->bitmap_left, slot->bitmap_top, image);
        return true;
    }
    FT_Glyph glyph = nullptr;
    if (ft_.getGlyph(slot, &glyph) != 0) return false;
    // Both sides of each contour: the ring reaches `outline_` pixels into and out of the glyph.
    const bool drawn = ft_.strokeGlyph(&glyph, stroker_, 1) == 0 &&
                       ft_.glyphToBitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (drawn) {
        const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
        CopyCoverage(bitmap->bitmap, bitmap->left, bitmap->top, image);
    }
    ft_.doneGlyph(glyph);
    return drawn;
}

int FontFace::Kerning(std::uint32_t previous, std::uint32_t codepoint) const {
    FT_Vector delta{0, 0};
    if (ft_.kerning(face_, ft_.charIndex(face_, previous), ft_.charIndex(face_, codepoint), FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return static_cast<int>(delta.x >> 6);
}

}  // namespace engine
