// SPDX-License-Identifier: MIT
#pragma once
// Full-colour pictures that the game paints and registers by name, and the texture image they are
// packed into for drawing.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiAtlas.h"

namespace engine {

struct PictureData {
    int width = 0;
    int height = 0;
    std::function<std::vector<std::uint8_t>()> paint;  // rows from the top, 4 bytes a pixel
    std::optional<std::vector<std::uint8_t>> painted;   // painted ahead, until the atlas takes it
};

/// Every registered picture, held by the running engine's UI system; the generation grows with each change.
struct PictureStore {
    std::map<std::string, PictureData, std::less<>> pictures;
    int generation = 0;
    /// Paints the picture now if it is registered and not yet painted, for an atlas to take later.
    void PaintAhead(std::string_view name);
};

/// One RGBA image holding the registered pictures that were asked for, packed in shelves: a
/// picture is painted the first time it is found, so only the pictures on show cost anything, and
/// the image is only as tall as they need.
class PictureAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 1024;

    /// Forgets every painted picture when the store changed since the last call.
    void Sync();
    /// The picture's place in the image, painting it first if it is new; empty when no picture has
    /// that name (or it does not fit).
    std::optional<AtlasRegion> Find(std::string_view name);
    const UiAtlas& image() const { return image_; }
    UiAtlas& image() { return image_; }

private:
    std::optional<AtlasRegion> Pack(const std::string& name, PictureData& picture);
    UiAtlas image_{kWidth, kMaxHeight, 4};
    std::map<std::string, std::optional<AtlasRegion>, std::less<>> regions_;
    int generation_ = -1;
};

}  // namespace engine
