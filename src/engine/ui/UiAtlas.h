// SPDX-License-Identifier: MIT
#pragma once
// A texture image packed in shelves: the UI's icon distance fields and font glyphs (one byte a
// texel), or the game's pictures (four). It starts a few rows high and doubles its height when a
// shelf would not fit, so earlier images keep their places; the GL side uploads the rows that
// changed, and the whole image only when its height changed.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

class UiAtlas {
public:
    static constexpr int kWidth = 2048;
    static constexpr int kMaxHeight = 2048;
    static constexpr int kFirstHeight = 64;
    explicit UiAtlas(int width = kWidth, int maxHeight = kMaxHeight, int channels = 1);

    /// Space for a w x h image with a 1-texel gap, growing the image if need be; empty when the
    /// atlas is full at its greatest height.
    std::optional<AtlasRegion> Allocate(int width, int height);
    /// Rows of `stride` texels from `data`, `channels` bytes a texel.
    void Write(const AtlasRegion& r, const std::uint8_t* data, int stride);
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    /// Rows [dirtyBegin, dirtyEnd) changed since the last MarkUploaded.
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkUploaded() { dirtyBegin_ = height_, dirtyEnd_ = 0; }
    int generation() const { return generation_; }  // grows with every Clear
    /// An allocation failed since the last Clear: the atlas should be rebuilt before the next frame.
    bool overflowed() const { return overflowed_; }

private:
    void Grow(int rows);
    int width_, maxHeight_, channels_;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
    int generation_ = 0;
    bool overflowed_ = false;
};

}  // namespace engine
