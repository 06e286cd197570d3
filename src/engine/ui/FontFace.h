// SPDX-License-Identifier: MIT
#pragma once
// One font file opened with FreeType and set to one pixel size and outline width at a time. Its
// glyphs are hinted lightly (vertically only), drawn with 256 levels of coverage, and outlined
// as a round-joined stroke of their contours; each glyph's box starts at its pen position and
// at the line's top, so ink that reaches left of the pen or above the ascent moves into the box.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace engine {

struct FontLibrary;

/// A glyph's coverage, one byte a pixel, and where it sits.
struct GlyphImage {
    int left = 0;  // from the pen position to the image's first column, pixels
    int top = 0;   // from the line's top (ascent) down to the image's first row, pixels
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows of `width` bytes
    int advance = 0;                     // from this pen position to the next, before kerning
};

class FontFace {
public:
    /// Null with `error` set when the file is missing or is no font FreeType reads.
    static std::unique_ptr<FontFace> Open(const FontLibrary& ft, FT_LibraryRec_* library, const std::string& path,
                                          std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// The em in pixels [Limit: >= 1]; false, and the size kept, when the face refuses it.
    bool SetSize(int pixelSize);
    /// The outline's width round each glyph, pixels; 0 draws the glyph itself.
    void SetOutline(int pixels);
    int pixelSize() const { return pixelSize_; }
    int outline() const { return outline_; }

    bool Provides(std::uint32_t codepoint) const;
    /// The glyph at the size and outline set (no coverage for a blank one or a format character);
    /// empty when FreeType cannot load or draw it.
    std::optional<GlyphImage> Draw(std::uint32_t codepoint);
    /// Pixels (rounded down) added between the two glyphs' pen positions.
    int Kerning(std::uint32_t previous, std::uint32_t codepoint) const;
    /// From the line's top to the baseline, and from one baseline to the next, pixels.
    int ascent() const { return ascent_; }
    int lineSkip() const { return lineSkip_; }

private:
    FontFace(const FontLibrary& ft, FT_FaceRec_* face, FT_StrokerRec_* stroker);
    bool Render(GlyphImage& image);

    const FontLibrary& ft_;
    FT_FaceRec_* face_;
    FT_StrokerRec_* stroker_;
    int pixelSize_ = 0;
    int outline_ = 0;
    int ascent_ = 0;
    int lineSkip_ = 0;
};

}  // namespace engine
