// SPDX-License-Identifier: MIT
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Packs images left to right on shelves of one pixel buffer, with a texel left free between
// neighbours. A caller gets a region from Allocate and fills it with Write, which widens the range
// of dirty rows until MarkUploaded resets it. Clear zeroes the image, restarts the packing and
// raises the generation, so regions handed out earlier no longer hold.
UiAtlas::UiAtlas(int width, int maxHeight, int channels) : width_(width), maxHeight_(maxHeight), channels_(channels) {
    Grow(std::min(kFirstHeight, maxHeight_));
    dirtyEnd_ = height_;
}

std::optional<AtlasRegion> UiAtlas::Allocate(int width, int height) {
    // Too big even for an empty atlas: overflowed_ stays unset, since a rebuild would not make
    // room.
    if (width + 2 > width_ || height + 2 > maxHeight_) return std::nullopt;
    // Tested before the shelf is closed, so a refused image leaves the current shelf open for
    // narrower ones.
    if (shelfX_ + width + 1 > width_ && shelfY_ + shelfHeight_ + height + 2 > maxHeight_) {
        overflowed_ = true;
        return std::nullopt;
    }
    if (shelfX_ + width + 1 > width_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > maxHeight_) {
        overflowed_ = true;
        return std::nullopt;
    }
    Grow(shelfY_ + height + 1);
    AtlasRegion r{shelfX_, shelfY_, width, height};
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return r;
}

// Rows are whole lines of the image, so new rows go at the end and nothing already packed moves.
void UiAtlas::Grow(int rows) {
    if (rows <= height_) return;
    // Doubling from 64 for 130 rows gives 128, then 256. The loop ends because no caller asks for
    // more than maxHeight_.
    int height = std::max(height_, 1);
    while (height < rows) height = std::min(height * 2, maxHeight_);
    height_ = height;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_), 0);
}

void UiAtlas::Write(const AtlasRegion& r, const std::uint8_t* data, int stride) {
    const size_t texel = static_cast<size_t>(channels_);
    for (int row = 0; row < r.height; ++row)
        std::memcpy(&pixels_[(static_cast<size_t>(r.y + row) * static_cast<size_t>(width_) + static_cast<size_t>(r.x)) * texel],
                    data + static_cast<size_t>(row) * static_cast<size_t>(stride) * texel,
                    static_cast<size_t>(r.width) * texel);
    dirtyBegin_ = std::min(dirtyBegin_, r.y);
    dirtyEnd_ = std::max(dirtyEnd_, r.y + r.height);
}

void UiAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    overflowed_ = false;
    dirtyBegin_ = 0;
    dirtyEnd_ = height_;
    ++generation_;
}

}  // namespace engine
