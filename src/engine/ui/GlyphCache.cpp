// SPDX-License-Identifier: MIT
#include "engine/ui/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/data.h"
#include "platform/log.h"

namespace engine {
namespace {

std::string FindFont(const char* file) {
    std::vector<std::filesystem::path> dirs = {Content::Directory() / "fonts", "/usr/share/fonts/truetype/dejavu",
                                               "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
    for (const auto& d : dirs) {
        std::error_code ec;
        if (std::filesystem::exists(d / file, ec)) return (d / file).string();
    }
    return {};
}

// The glyph's coverage cropped to its ink, so blank rows of the line box take no atlas space.
Glyph Crop(UiAtlas& atlas, SDL_Surface* s) {
    Glyph g;
    const auto* px = static_cast<const std::uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((px[y * pitch + x] >> 24) > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    auto region = atlas.Allocate(w, h);
    if (!region) return g;
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y * w + x)] = static_cast<std::uint8_t>(px[(y + y0) * pitch + x + x0] >> 24);
    atlas.Write(*region, alpha.data(), w);
    g.region = *region;
    g.offsetX = x0;
    g.offsetY = y0;
    return g;
}

}  // namespace

GlyphCache::GlyphCache(UiAtlas& atlas) : atlas_(atlas) {
    if (TTF_Init() != 0) {
        Debug::Log(std::string("text: SDL2_ttf does not start: ") + TTF_GetError());
        return;
    }
    regular_ = FindFont("DejaVuSans.ttf");
    bold_ = FindFont("DejaVuSans-Bold.ttf");
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty()) Debug::Log("text: DejaVu Sans not found (install fonts-dejavu-core); labels are not drawn");
}

GlyphCache::~GlyphCache() {
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
    TTF_Quit();
}

TTF_Font* GlyphCache::Font(const FontKey& key) {
    Face& face = faces_[key.bold ? 1 : 0];
    if (!face.tried) {
        face.tried = true;
        face.font = TTF_OpenFont((key.bold ? bold_ : regular_).c_str(), key.pixelSize);
        if (!face.font) {
            Debug::Log(std::string("text: cannot open the font: ") + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        face.pixelSize = key.pixelSize;
    }
    if (!face.font) return nullptr;
    if (face.pixelSize != key.pixelSize && TTF_SetFontSize(face.font, key.pixelSize) == 0) face.pixelSize = key.pixelSize;
    if (face.outline != key.outline) {
        face.outline = key.outline;
        TTF_SetFontOutline(face.font, face.outline);
    }
    return face.pixelSize == key.pixelSize ? face.font : nullptr;
}

const Glyph* GlyphCache::Get(const FontKey& key, std::uint32_t codepoint) {
    auto id = std::make_pair(key, codepoint);
    if (auto it = glyphs_.find(id); it != glyphs_.end()) return &it->second;
    TTF_Font* f = ready() ? Font(key) : nullptr;
    if (!f) return nullptr;
    if (!TTF_GlyphIsProvided32(f, codepoint)) codepoint = '?';
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &g.advance);
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255})) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return nullptr;
        SDL_LockSurface(argb);
        Glyph cropped = Crop(atlas_, argb);
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        g.region = cropped.region;
        g.offsetX = cropped.offsetX - key.outline;
        g.offsetY = cropped.offsetY - key.outline;
    }
    return &glyphs_.emplace(id, g).first->second;
}

// Measures are kept per size, so drawing text every frame does not switch the face between sizes.
int GlyphCache::Kerning(const FontKey& key, std::uint32_t previous, std::uint32_t codepoint) {
    const FontKey plain{key.pixelSize, key.bold, 0};
    const auto id = std::make_tuple(plain, previous, codepoint);
    if (auto it = kerning_.find(id); it != kerning_.end()) return it->second;
    TTF_Font* f = ready() ? Font(plain) : nullptr;
    const int k = f ? TTF_GetFontKerningSizeGlyphs32(f, previous, codepoint) : 0;
    return kerning_.emplace(id, k).first->second;
}

const GlyphCache::Lines* GlyphCache::LinesOf(const FontKey& key) {
    const FontKey plain{key.pixelSize, key.bold, 0};
    if (auto it = lines_.find(plain); it != lines_.end()) return &it->second;
    TTF_Font* f = ready() ? Font(plain) : nullptr;
    if (!f) return nullptr;
    return &lines_.emplace(plain, Lines{TTF_FontAscent(f), TTF_FontLineSkip(f)}).first->second;
}

int GlyphCache::Ascent(const FontKey& key) {
    const Lines* l = LinesOf(key);
    return l ? l->ascent : key.pixelSize;
}

int GlyphCache::LineSkip(const FontKey& key) {
    const Lines* l = LinesOf(key);
    return l ? l->skip : key.pixelSize;
}

}  // namespace engine
