// SPDX-License-Identifier: MIT
// The browser build links FreeType: its functions are at hand from the start.
#include "engine/ui/FontLibrary.h"

namespace engine {

const FontLibrary* OpenFontLibrary(std::string& error) {
    static const FontLibrary linked{FT_Init_FreeType,  FT_Done_FreeType, FT_New_Face,        FT_Done_Face,
                                    FT_Set_Char_Size,  FT_Get_Char_Index, FT_Load_Glyph,     FT_Render_Glyph,
                                    FT_Get_Kerning,    FT_MulFix,        FT_Get_Glyph,       FT_Glyph_Stroke,
                                    FT_Glyph_To_Bitmap, FT_Done_Glyph,   FT_Stroker_New,     FT_Stroker_Set,
                                    FT_Stroker_Done};
    error.clear();
    return &linked;
}

}  // namespace engine
