// SPDX-License-Identifier: MIT
#include "engine/ui/FontLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// Binds FreeType's functions by name from a shared library into one table kept for the whole
// process. OpenFontLibrary fills it on the first call and later returns the same table or the same
// error, so a recorded failure is not retried.
constexpr const char* kFontLibraryFile = "libfreetype.so.6";

struct Opened {
    FontLibrary functions;
    std::string error;
};

Opened Open() {
    Opened o;
    SharedLibrary lib(kFontLibraryFile);
    FontLibrary& f = o.functions;
    lib.Bind(f.init, "FT_Init_FreeType");
    lib.Bind(f.done, "FT_Done_FreeType");
    lib.Bind(f.openFace, "FT_New_Face");
    lib.Bind(f.closeFace, "FT_Done_Face");
    lib.Bind(f.setCharSize, "FT_Set_Char_Size");
    lib.Bind(f.charIndex, "FT_Get_Char_Index");
    lib.Bind(f.loadGlyph, "FT_Load_Glyph");
    lib.Bind(f.renderGlyph, "FT_Render_Glyph");
    lib.Bind(f.kerning, "FT_Get_Kerning");
    lib.Bind(f.mulFix, "FT_MulFix");
    lib.Bind(f.getGlyph, "FT_Get_Glyph");
    lib.Bind(f.strokeGlyph, "FT_Glyph_Stroke");
    lib.Bind(f.glyphToBitmap, "FT_Glyph_To_Bitmap");
    lib.Bind(f.doneGlyph, "FT_Done_Glyph");
    lib.Bind(f.newStroker, "FT_Stroker_New");
    lib.Bind(f.setStroker, "FT_Stroker_Set");
    lib.Bind(f.doneStroker, "FT_Stroker_Done");
    o.error = lib.error();
    return o;
}

}  // namespace

const FontLibrary* OpenFontLibrary(std::string& error) {
    static std::once_flag once;
    static Opened opened;
    // Concurrent first callers wait here until the table is filled, so the reads below see it
    // finished.
    std::call_once(once, [] { opened = Open(); });
    error = opened.error;
    // The caller's string doubles as the result: it is overwritten with an empty one on success.
    return error.empty() ? &opened.functions : nullptr;
}

}  // namespace engine
