// SPDX-License-Identifier: MIT
#pragma once
// The functions of SDL2_ttf the glyph cache uses. On the desktop the library, with FreeType,
// HarfBuzz and GLib behind it, is opened when the first text is drawn rather than with the
// window, whose opening is the longest part of a start; in the browser it is linked.

#include <SDL_ttf.h>

#include <string>

namespace engine {

struct FontLibrary {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontHinting) setHinting = nullptr;
    decltype(&TTF_SetFontSize) setSize = nullptr;
    decltype(&TTF_SetFontOutline) setOutline = nullptr;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided = nullptr;
    decltype(&TTF_GlyphMetrics32) glyphMetrics = nullptr;
    decltype(&TTF_RenderGlyph32_Blended) renderGlyph = nullptr;
    decltype(&TTF_GetFontKerningSizeGlyphs32) kerning = nullptr;
    decltype(&TTF_FontAscent) ascent = nullptr;
    decltype(&TTF_FontLineSkip) lineSkip = nullptr;
};

/// The library, opened on the first call and kept; null with `error` set when it cannot be had.
const FontLibrary* OpenFontLibrary(std::string& error);

}  // namespace engine
