// SPDX-License-Identifier: MIT
// Glyphs from one face per style that is set to each size and outline in turn: what any size
// measures and draws does not depend on the sizes asked for before it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GlyphCache.h"
#include "engine/ui/UiAtlas.h"
#include "support/Harness.h"
#include "support/LoadedLibraries.h"

namespace {

struct Measure {
    int advance, width, height, offsetX, offsetY, ascent, lineSkip, kerning;
    bool operator==(const Measure&) const = default;
};

Measure Take(engine::GlyphCache& glyphs, const engine::FontKey& key, std::uint32_t c) {
    const engine::Glyph* g = glyphs.Get(key, c);
    if (!g) return {};
    return {g->advance, g->region.width, g->region.height, g->offsetX, g->offsetY,
            glyphs.Ascent(key), glyphs.LineSkip(key), glyphs.Kerning(key, 'A', 'V')};
}

TEST(GlyphCacheTest, EachSizeAndOutlineMeasuresAsIfItWereTheOnlyOne) {
    test::Harness h;
    const std::vector<engine::FontKey> keys = {{18, true, 0}, {64, true, 0}, {64, true, 4}, {18, false, 0},
                                               {40, true, 2}, {18, true, 0}, {64, false, 0}};
    engine::UiAtlas mixedAtlas;
    engine::GlyphCache mixed(mixedAtlas);
    if (!mixed.ready()) GTEST_SKIP() << "no font";
    for (const auto& key : keys)
        for (std::uint32_t c : {'W', 'g', '7'}) {
            SCOPED_TRACE(testing::Message() << key.pixelSize << (key.bold ? " bold" : "") << " outline " << key.outline
                                            << " " << static_cast<char>(c));
            engine::UiAtlas aloneAtlas;
            engine::GlyphCache alone(aloneAtlas);
            const Measure expected = Take(alone, key, c);
            EXPECT_GT(expected.width, 0);
            EXPECT_EQ(Take(mixed, key, c), expected);
        }
}

// The window opens without the font library and its chain; the first text asked for loads it.
TEST(GlyphCacheTest, TheFontLibraryLoadsWithTheFirstGlyphAskedFor) {
    if (test::LibraryLoaded("libSDL2_ttf")) GTEST_SKIP() << "an earlier test in this process loaded it";
    test::Harness h;
    engine::UiAtlas atlas;
    engine::GlyphCache glyphs(atlas);
    EXPECT_FALSE(test::LibraryLoaded("libSDL2_ttf"));
    const engine::Glyph* g = glyphs.Get({18, true, 0}, 'A');
    EXPECT_TRUE(test::LibraryLoaded("libSDL2_ttf"));
    if (!glyphs.ready()) GTEST_SKIP() << "no font";
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->region.width, 0);
}

}  // namespace
