// SPDX-License-Identifier: MIT
#pragma once
// The UI's sprites, all drawn by our code: shapes the shader draws exactly (rectangles, rounded
// rectangles, pills, circles, rings, soft discs, a vignette) and icons stored as distance fields in the atlas.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Pictures.h"
#include "engine/ui/UiAtlas.h"
#include "platform/math.h"

namespace engine {

enum class SpriteKind { Solid = 0, Rounded = 1, Ellipse = 2, Ring = 3, Field = 4, Glyph = 5, SoftDisc = 6, Pill = 7, Picture = 8, Vignette = 9 };

struct SpriteInfo {
    SpriteKind kind = SpriteKind::Solid;
    AtlasRegion region;  // Field icons (in the UiAtlas), pictures (in the PictureAtlas)
    bool known = true;
};

class SpriteSet {
public:
    explicit SpriteSet(UiAtlas& atlas, PictureAtlas* pictures = nullptr) : atlas_(atlas), pictures_(pictures) {}
    /// Forgets the icons drawn (the atlas was cleared); each is drawn again when next asked for.
    void Forget();
    /// An icon is drawn into the atlas when first asked for, a picture painted when first seen.
    SpriteInfo Find(std::string_view name) const;
    static constexpr int kIconSize = 96;
    static constexpr float kFieldRange = 10.0f;  // texels from the edge to the field's 0 or 1

private:
    UiAtlas& atlas_;
    PictureAtlas* pictures_;  // painted on first use, hence not const
    std::optional<AtlasRegion> Draw(const std::function<float(Vector2)>& field) const;
    mutable std::map<std::string, AtlasRegion, std::less<>> icons_;  // drawn so far
};

}  // namespace engine
