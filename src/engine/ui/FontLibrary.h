// SPDX-License-Identifier: MIT
#pragma once
// The functions of FreeType the glyphs are drawn with. On the desktop the library is opened when
// the first text is drawn rather than with the window, whose opening is the longest part of a
// start; in the browser it is linked.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <string>

namespace engine {

struct FontLibrary {
    decltype(&FT_Init_FreeType) init = nullptr;
    decltype(&FT_Done_FreeType) done = nullptr;
    decltype(&FT_New_Face) openFace = nullptr;
    decltype(&FT_Done_Face) closeFace = nullptr;
    decltype(&FT_Set_Char_Size) setCharSize = nullptr;
    decltype(&FT_Get_Char_Index) charIndex = nullptr;
    decltype(&FT_Load_Glyph) loadGlyph = nullptr;
    decltype(&FT_Render_Glyph) renderGlyph = nullptr;
    decltype(&FT_Get_Kerning) kerning = nullptr;
    decltype(&FT_MulFix) mulFix = nullptr;
    decltype(&FT_Get_Glyph) getGlyph = nullptr;
    decltype(&FT_Glyph_Stroke) strokeGlyph = nullptr;
    decltype(&FT_Glyph_To_Bitmap) glyphToBitmap = nullptr;
    decltype(&FT_Done_Glyph) doneGlyph = nullptr;
    decltype(&FT_Stroker_New) newStroker = nullptr;
    decltype(&FT_Stroker_Set) setStroker = nullptr;
    decltype(&FT_Stroker_Done) doneStroker = nullptr;
};

/// The library, opened on the first call and kept; null with `error` set when it cannot be had.
const FontLibrary* OpenFontLibrary(std::string& error);

}  // namespace engine
