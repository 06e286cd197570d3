#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::optional<AtlasRegion> UiAtlas::Allocate(int width, int height) {
    if (width + 2 > kSize || height + 2 > kSize) return std::nullopt;
    if (shelfX_ + width + 1 > kSize && shelfY_ + shelfHeight_ + height + 2 > kSize) {
        overflowed_ = true;
        return std::nullopt;
    }
    if (shelfX_ + width + 1 > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > kSize) {
        overflowed_ = true;
        return std::nullopt;
    }
    AtlasRegion r{shelfX_, shelfY_, width, height};
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return r;
}

void UiAtlas::Write(const AtlasRegion& r, const std::uint8_t* data, int stride) {
    for (int row = 0; row < r.height; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(r.y + row) * kSize + static_cast<size_t>(r.x)],
                    data + static_cast<size_t>(row) * static_cast<size_t>(stride), static_cast<size_t>(r.width));
    dirtyBegin_ = std::min(dirtyBegin_, r.y);
    dirtyEnd_ = std::max(dirtyEnd_, r.y + r.height);
}

void UiAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    overflowed_ = false;
    dirtyBegin_ = 0;
    dirtyEnd_ = kSize;
    ++generation_;
}

}  // namespace engine
