// SPDX-License-Identifier: MIT
// The browser build links SDL2_ttf: its functions are at hand from the start.
#include "engine/ui/FontLibrary.h"

namespace engine {

const FontLibrary* OpenFontLibrary(std::string& error) {
    static const FontLibrary linked{TTF_Init,           TTF_Quit,           TTF_OpenFont,          TTF_CloseFont,
                                    TTF_SetFontHinting, TTF_SetFontSize,    TTF_SetFontOutline,    TTF_GlyphIsProvided32,
                                    TTF_GlyphMetrics32, TTF_RenderGlyph32_Blended, TTF_GetFontKerningSizeGlyphs32,
                                    TTF_FontAscent,     TTF_FontLineSkip};
    error.clear();
    return &linked;
}

}  // namespace engine
