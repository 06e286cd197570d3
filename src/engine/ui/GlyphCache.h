#pragma once
// Font glyphs rendered once per pixel size by SDL2_ttf into the UI atlas (DejaVu Sans).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/ui/UiAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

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
    /// Opens SDL2_ttf; without a font file every text is skipped with one log line.
    explicit GlyphCache(UiAtlas& atlas);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    bool ready() const { return !regular_.empty(); }
    /// Null when the glyph cannot be had (no font, or the atlas is full this frame).
    const Glyph* Get(const FontKey& key, std::uint32_t codepoint);
    int Kerning(const FontKey& key, std::uint32_t previous, std::uint32_t codepoint);
    int Ascent(const FontKey& key);
    int LineSkip(const FontKey& key);
    /// Forgets every glyph (after the atlas was cleared).
    void Forget() { glyphs_.clear(); }

private:
    TTF_Font* Font(const FontKey& key);
    UiAtlas& atlas_;
    std::string regular_;
    std::string bold_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<std::pair<FontKey, std::uint32_t>, Glyph> glyphs_;
};

}  // namespace engine
