// SPDX-License-Identifier: MIT
#include "engine/ui/FontLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

constexpr const char* kFontLibraryFile = "libSDL2_ttf-2.0.so.0";

struct Opened {
    FontLibrary functions;
    std::string error;
};

Opened Open() {
    Opened o;
    SharedLibrary lib(kFontLibraryFile);
    FontLibrary& f = o.functions;
    lib.Bind(f.init, "TTF_Init");
    lib.Bind(f.quit, "TTF_Quit");
    lib.Bind(f.openFont, "TTF_OpenFont");
    lib.Bind(f.closeFont, "TTF_CloseFont");
    lib.Bind(f.setHinting, "TTF_SetFontHinting");
    lib.Bind(f.setSize, "TTF_SetFontSize");
    lib.Bind(f.setOutline, "TTF_SetFontOutline");
    lib.Bind(f.glyphIsProvided, "TTF_GlyphIsProvided32");
    lib.Bind(f.glyphMetrics, "TTF_GlyphMetrics32");
    lib.Bind(f.renderGlyph, "TTF_RenderGlyph32_Blended");
    lib.Bind(f.kerning, "TTF_GetFontKerningSizeGlyphs32");
    lib.Bind(f.ascent, "TTF_FontAscent");
    lib.Bind(f.lineSkip, "TTF_FontLineSkip");
    o.error = lib.error();
    return o;
}

}  // namespace

const FontLibrary* OpenFontLibrary(std::string& error) {
    static std::once_flag once;
    static Opened opened;
    std::call_once(once, [] { opened = Open(); });
    error = opened.error;
    return error.empty() ? &opened.functions : nullptr;
}

}  // namespace engine
