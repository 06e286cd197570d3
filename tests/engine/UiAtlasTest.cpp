// SPDX-License-Identifier: MIT
// The texture image of icons and glyphs: it starts small and doubles as shelves fill, never moving
// what it holds, and reports itself full only at its greatest height.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GlyphCache.h"
#include "engine/ui/UiAtlas.h"
#include "support/Harness.h"

namespace {

// Fills an atlas until it must grow or refuses more, then reads single pixels back to see that
// earlier images are untouched. The pixels are one byte each, stored row after row, so At finds a
// pixel at y times the width plus x. Only the height grows, which keeps that reckoning good for
// every region handed out before.
std::uint8_t At(const engine::UiAtlas& atlas, int x, int y) {
    return atlas.pixels()[static_cast<size_t>(y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(x)];
}

TEST(UiAtlasTest, GrowsInPlaceKeepingEveryImageAndIsFullOnlyAtItsGreatestHeight) {
    engine::UiAtlas atlas(256, 512);
    EXPECT_LE(atlas.height(), engine::UiAtlas::kFirstHeight);
    std::vector<engine::AtlasRegion> packed;
    int lastHeight = atlas.height();
    while (auto r = atlas.Allocate(50, 30)) {
        // Each image is filled with its index plus one, so none has the value 0 that marks a clear
        // gap, and the 80 values fit in a byte.
        const std::vector<std::uint8_t> fill(50 * 30, static_cast<std::uint8_t>(packed.size() + 1));
        atlas.Write(*r, fill.data(), 50);
        packed.push_back(*r);
        // The extra row is the gap below the image, which must lie inside the atlas too.
        ASSERT_GE(atlas.height(), r->y + r->height + 1);
        ASSERT_TRUE(atlas.height() == lastHeight || atlas.height() == std::min(lastHeight * 2, 512)) << "doubles";
        lastHeight = atlas.height();
    }
    EXPECT_TRUE(atlas.overflowed());
    EXPECT_EQ(atlas.height(), 512);
    // With a gap of one pixel an image takes 51 by 31: 256 / 51 gives 5 a shelf and 512 / 31 gives
    // 16 shelves, so 80 images.
    EXPECT_EQ(packed.size(), 5u * 16u) << "five a shelf, sixteen shelves of 31 rows";
    for (size_t i = 0; i < packed.size(); ++i) {
        const auto& r = packed[i];
        SCOPED_TRACE(i);
        // Two opposite corners are read only after all the growing is done, so an image moved or
        // overwritten along the way would show.
        EXPECT_EQ(At(atlas, r.x, r.y), i + 1);
        EXPECT_EQ(At(atlas, r.x + r.width - 1, r.y + r.height - 1), i + 1);
        EXPECT_EQ(At(atlas, r.x + r.width, r.y), 0) << "the gap stays clear";
    }
}

TEST(UiAtlasTest, GlyphsKeepTheirPlacesWhileTheAtlasGrowsUnderThem) {
    test::Harness h;
    engine::UiAtlas atlas;
    engine::GlyphCache glyphs(atlas);
    if (!glyphs.ready()) GTEST_SKIP() << "no font";
    const engine::FontKey small{14, true, 0};
    // Copied by value, since the many Get calls below fill the cache and this is the state to
    // compare with.
    const engine::Glyph first = *glyphs.Get(small, 'A');
    ASSERT_GT(first.region.width, 0);
    std::vector<std::uint8_t> ink;
    for (int y = 0; y < first.region.height; ++y)
        for (int x = 0; x < first.region.width; ++x) ink.push_back(At(atlas, first.region.x + x, first.region.y + y));
    const int before = atlas.height();
    // Nine sizes of 26 letters make 234 more glyphs, enough to force growth but not to fill the
    // atlas.
    for (int px = 40; px <= 200; px += 20)
        for (char c = 'A'; c <= 'Z'; ++c) glyphs.Get({px, true, 0}, static_cast<std::uint32_t>(c));
    EXPECT_GT(atlas.height(), before);
    EXPECT_FALSE(atlas.overflowed());
    const engine::Glyph* again = glyphs.Get(small, 'A');
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->region.x, first.region.x);
    EXPECT_EQ(again->region.y, first.region.y);
    // Walks the pixels in the same row order in which they were saved, so k meets each one's
    // counterpart.
    size_t k = 0;
    for (int y = 0; y < first.region.height; ++y)
        for (int x = 0; x < first.region.width; ++x) ASSERT_EQ(At(atlas, first.region.x + x, first.region.y + y), ink[k++]);
}

}  // namespace
