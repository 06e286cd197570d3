// SPDX-License-Identifier: MIT
#include "engine/ui/GlyphCache.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/ui/FontLibrary.h"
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

GlyphCache::GlyphCache(UiAtlas& atlas) : atlas_(atlas) {}

GlyphCache::~GlyphCache() {
    if (!ttf_) return;
    for (Face& face : faces_)
        if (face.font) ttf_->closeFont(face.font);
    ttf_->quit();
}

bool GlyphCache::ready() {
    if (!started_) Start();
    return ttf_ && !regular_.empty();
}

void GlyphCache::Start() {
    started_ = true;
    std::string error;
    const FontLibrary* ttf = OpenFontLibrary(error);
    if (!ttf) {
        Debug::Log("text: " + error + "; labels are not drawn");
        return;
    }
    if (ttf->init() != 0) {
        Debug::Log(std::string("text: SDL2_ttf does not start: ") + SDL_GetError());
        return;
    }
    ttf_ = ttf;
    regular_ = FindFont("DejaVuSans.ttf");
    bold_ = FindFont("DejaVuSans-Bold.ttf");
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty()) Debug::Log("text: DejaVu Sans not found (install fonts-dejavu-core); labels are not drawn");
}

TTF_Font* GlyphCache::Font(const FontKey& key) {
    Face& face = faces_[key.bold ? 1 : 0];
    if (!face.tried) {
        face.tried = true;
        face.font = ttf_->openFont((key.bold ? bold_ : regular_).c_str(), key.pixelSize);
        if (!face.font) {
            Debug::Log(std::string("text: cannot open the font: ") + SDL_GetError());
            return nullptr;
        }
        ttf_->setHinting(face.font, TTF_HINTING_LIGHT);
        face.pixelSize = key.pixelSize;
    }
    if (!face.font) return nullptr;
    if (face.pixelSize != key.pixelSize && ttf_->setSize(face.font, key.pixelSize) == 0) face.pixelSize = key.pixelSize;
    if (face.outline != key.outline) {
        face.outline = key.outline;
        ttf_->setOutline(face.font, face.outline);
    }
    return face.pixelSize == key.pixelSize ? face.font : nullptr;
}

const Glyph* GlyphCache::Get(const FontKey& key, std::uint32_t codepoint) {
    auto id = std::make_pair(key, codepoint);
    if (auto it = glyphs_.find(id); it != glyphs_.end()) return &it->second;
    TTF_Font* f = ready() ? Font(key) : nullptr;
    if (!f) return nullptr;
    if (!ttf_->glyphIsProvided(f, codepoint)) codepoint = '?';
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    ttf_->glyphMetrics(f, codepoint, &minx, &maxx, &miny, &maxy, &g.advance);
    if (SDL_Surface* s = ttf_->renderGlyph(f, codepoint, SDL_Color{255, 255, 255, 255})) {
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
    const int k = f ? ttf_->kerning(f, previous, codepoint) : 0;
    return kerning_.emplace(id, k).first->second;
}

const GlyphCache::Lines* GlyphCache::LinesOf(const FontKey& key) {
    const FontKey plain{key.pixelSize, key.bold, 0};
    if (auto it = lines_.find(plain); it != lines_.end()) return &it->second;
    TTF_Font* f = ready() ? Font(plain) : nullptr;
    if (!f) return nullptr;
    return &lines_.emplace(plain, Lines{ttf_->ascent(f), ttf_->lineSkip(f)}).first->second;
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
