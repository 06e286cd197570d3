// SPDX-License-Identifier: MIT
#pragma once
// Font glyphs drawn once per pixel size with FreeType into the UI atlas (DejaVu Sans). The font
// library opens with the first glyph or measure asked for. Each face is opened once and set to the
// size and outline a glyph needs: opening a face per size made the hinter study the whole font
// again for every size.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/ui/UiAtlas.h"

struct FT_LibraryRec_;

namespace engine {

class FontFace;
struct FontLibrary;

struct Glyph {
    AtlasRegion region;  // empty for blank glyphs (space)
    int offsetX = 0;     // from the pen position to the image's left edge, pixels
    int offsetY = 0;     // from the line's top (ascent) down to the image's top edge, pixels
    int advance = 0;
};

struct FontKey {
    int pixelSize = 0;
    bool bold = true;
    int outline = 0;
    auto operator<=>(const FontKey&) const = default;
};

class GlyphCache {
public:
    /// Without the font library or a font file every text is skipped, with one log line.
    explicit GlyphCache(UiAtlas& atlas);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// Whether text can be drawn, opening the font library if it was not yet.
    bool ready();
    /// Null when the glyph cannot be had (no font, or the atlas is full this frame).
    const Glyph* Get(const FontKey& key, std::uint32_t codepoint);
    int Kerning(const FontKey& key, std::uint32_t previous, std::uint32_t codepoint);
    int Ascent(const FontKey& key);
    int LineSkip(const FontKey& key);
    /// Forgets every glyph (after the atlas was cleared).
    void Forget() { glyphs_.clear(); }

private:
    struct Face {
        std::unique_ptr<FontFace> font;
        bool tried = false;
    };
    struct Lines {
        int ascent = 0;
        int skip = 0;
    };
    void Start();
    /// The face set to the key's size and outline; null when it cannot be opened.
    FontFace* Font(const FontKey& key);
    const Lines* LinesOf(const FontKey& key);
    UiAtlas& atlas_;
    const FontLibrary* ft_ = nullptr;
    FT_LibraryRec_* library_ = nullptr;
    bool started_ = false;
    std::string regular_;
    std::string bold_;
    Face faces_[2];  // regular, bold
    std::map<std::pair<FontKey, std::uint32_t>, Glyph> glyphs_;
    std::map<FontKey, Lines> lines_;
    std::map<std::tuple<FontKey, std::uint32_t, std::uint32_t>, int> kerning_;
};

}  // namespace engine
