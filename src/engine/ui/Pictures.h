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
};

/// Every registered picture; the generation grows with each change.
struct PictureStore {
    std::map<std::string, PictureData, std::less<>> pictures;
    int generation = 0;
    static PictureStore& Get();
};

/// One RGBA image holding every registered picture, packed in shelves.
class PictureAtlas {
public:
    static constexpr int kSize = 1024;
    PictureAtlas();

    /// Packs the pictures again when the store changed since the last call; true when it did.
    bool Sync();
    std::optional<AtlasRegion> Find(std::string_view name) const;
    const std::uint8_t* pixels() const { return pixels_.data(); }

private:
    void Pack(const std::string& name, const PictureData& picture);
    std::vector<std::uint8_t> pixels_;
    std::map<std::string, AtlasRegion, std::less<>> regions_;
    int generation_ = -1;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
