#pragma once
// The UI's sprites, all drawn by our code: shapes the shader draws exactly (rectangles, rounded
// rectangles, pills, circles, rings, soft discs) and icons stored as distance fields in the atlas.

#include <map>
#include <string>
#include <string_view>

#include "engine/ui/Pictures.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

enum class SpriteKind { Solid = 0, Rounded = 1, Ellipse = 2, Ring = 3, Field = 4, Glyph = 5, SoftDisc = 6, Pill = 7, Picture = 8 };

struct SpriteInfo {
    SpriteKind kind = SpriteKind::Solid;
    AtlasRegion region;  // Field icons (in the UiAtlas), pictures (in the PictureAtlas)
    bool known = true;
};

class SpriteSet {
public:
    explicit SpriteSet(UiAtlas& atlas, PictureAtlas* pictures = nullptr) : atlas_(atlas), pictures_(pictures) {}
    /// Draws every icon into the atlas (again after the atlas was cleared).
    void Build();
    SpriteInfo Find(std::string_view name) const;  // may paint a picture seen for the first time
    static constexpr int kIconSize = 96;
    static constexpr float kFieldRange = 10.0f;  // texels from the edge to the field's 0 or 1

private:
    UiAtlas& atlas_;
    PictureAtlas* pictures_;  // painted on first use, hence not const
    std::map<std::string, AtlasRegion, std::less<>> icons_;
};

}  // namespace engine
