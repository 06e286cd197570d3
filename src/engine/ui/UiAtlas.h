#pragma once
// One single-channel texture image holding the UI's icon distance fields and font glyphs,
// packed in shelves. The GL side uploads the rows that changed.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

class UiAtlas {
public:
    static constexpr int kSize = 2048;
    UiAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

    /// Space for a w x h image with a 1-texel gap; empty when the atlas is full.
    std::optional<AtlasRegion> Allocate(int width, int height);
    void Write(const AtlasRegion& r, const std::uint8_t* data, int stride);
    void Clear();

    const std::uint8_t* pixels() const { return pixels_.data(); }
    /// Rows [dirtyBegin, dirtyEnd) changed since the last MarkUploaded.
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void MarkUploaded() { dirtyBegin_ = kSize, dirtyEnd_ = 0; }
    int generation() const { return generation_; }  // grows with every Clear
    /// An allocation failed since the last Clear: the atlas should be rebuilt before the next frame.
    bool overflowed() const { return overflowed_; }

private:
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = kSize;
    int generation_ = 0;
    bool overflowed_ = false;
};

}  // namespace engine
