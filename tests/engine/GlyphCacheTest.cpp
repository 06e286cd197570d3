// SPDX-License-Identifier: MIT
// Glyphs from one face per style that is set to each size and outline in turn: what any size
// measures and draws does not depend on the sizes asked for before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/ui/GlyphCache.h"
#include "engine/ui/UiAtlas.h"
#include "support/GameProcess.h"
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

// The window opens without the font library; the first text asked for loads FreeType, and no
// text shaper or its chain comes with it.
TEST(GlyphCacheTest, TheFontLibraryLoadsWithTheFirstGlyphAskedFor) {
    if (test::LibraryLoaded("libfreetype")) GTEST_SKIP() << "an earlier test in this process loaded it";
    test::Harness h;
    engine::UiAtlas atlas;
    engine::GlyphCache glyphs(atlas);
    EXPECT_FALSE(test::LibraryLoaded("libfreetype"));
    const engine::Glyph* g = glyphs.Get({18, true, 0}, 'A');
    EXPECT_TRUE(test::LibraryLoaded("libfreetype"));
    for (const char* shaper : {"libSDL2_ttf", "libharfbuzz", "libgraphite2"}) EXPECT_FALSE(test::LibraryLoaded(shaper)) << shaper;
    if (!glyphs.ready()) GTEST_SKIP() << "no font";
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->region.width, 0);
}

struct Box {
    int left, top, right, bottom;  // from the pen and the line's top, pixels
};

Box BoxOf(const engine::Glyph& g) { return {g.offsetX, g.offsetY, g.offsetX + g.region.width, g.offsetY + g.region.height}; }

// Letters without descenders stand on the baseline, the ascent below the line's top; descenders
// reach below it; an outline is the same glyph grown by its width on every side (a pixel of
// rounding either way).
TEST(GlyphCacheTest, GlyphsStandOnTheBaselineAndAnOutlineGrowsThemOnEverySide) {
    test::Harness h;
    engine::UiAtlas atlas;
    engine::GlyphCache glyphs(atlas);
    if (!glyphs.ready()) GTEST_SKIP() << "no font";
    struct Case {
        int px, outline;
        bool bold;
    };
    for (const Case c : {Case{12, 1, true}, Case{18, 1, false}, Case{40, 3, true}, Case{64, 4, false}, Case{97, 7, true}})
        for (std::uint32_t letter : {'H', 'E', 'x', 'g', 'p', 'O'}) {
            SCOPED_TRACE(testing::Message() << c.px << (c.bold ? " bold " : " ") << static_cast<char>(letter));
            const engine::FontKey plainKey{c.px, c.bold, 0}, outlinedKey{c.px, c.bold, c.outline};
            const engine::Glyph* plain = glyphs.Get(plainKey, letter);
            const engine::Glyph* outlined = glyphs.Get(outlinedKey, letter);
            ASSERT_TRUE(plain && outlined);
            const Box p = BoxOf(*plain), o = BoxOf(*outlined);
            const int baseline = glyphs.Ascent(plainKey);
            if (letter == 'g' || letter == 'p') EXPECT_GT(p.bottom, baseline + c.px / 8);
            else if (letter == 'O') EXPECT_NEAR(p.bottom, baseline, 1);  // a round bottom overshoots a little
            else EXPECT_EQ(p.bottom, baseline);
            EXPECT_NEAR(o.left, p.left - c.outline, 1);
            EXPECT_NEAR(o.top, p.top - c.outline, 1);
            EXPECT_NEAR(o.right, p.right + c.outline, 1);
            EXPECT_NEAR(o.bottom, p.bottom + c.outline, 1);
            EXPECT_EQ(outlined->advance, plain->advance);
        }
}

// A glyph's box starts at its pen and at the line's top: ink that would reach left of the pen
// ('j', 'y') or above the ascent (accented capitals) starts at them, as the labels were laid out.
TEST(GlyphCacheTest, NoInkReachesLeftOfThePenOrAboveTheLine) {
    test::Harness h;
    engine::UiAtlas atlas;
    engine::GlyphCache glyphs(atlas);
    if (!glyphs.ready()) GTEST_SKIP() << "no font";
    std::vector<std::uint32_t> letters;
    for (std::uint32_t c = '!'; c <= '~'; ++c) letters.push_back(c);
    for (std::uint32_t c : {0xC5u, 0xC9u, 0xD1u, 0xDCu}) letters.push_back(c);  // Å É Ñ Ü
    for (int px : {9, 18, 33, 64})
        for (bool bold : {false, true})
            for (std::uint32_t c : letters) {
                const engine::Glyph* g = glyphs.Get({px, bold, 0}, c);
                ASSERT_NE(g, nullptr);
                EXPECT_GE(g->offsetX, 0) << px << " U+" << std::hex << c;
                EXPECT_GE(g->offsetY, 0) << px << " U+" << std::hex << c;
            }
}

// Kerning pulls "AV" together and leaves "HH" alone; a soft hyphen leaves no ink, a hyphen does;
// a character the font lacks is drawn as "?".
TEST(GlyphCacheTest, KerningHiddenCharactersAndMissingOnes) {
    test::Harness h;
    engine::UiAtlas atlas;
    engine::GlyphCache glyphs(atlas);
    if (!glyphs.ready()) GTEST_SKIP() << "no font";
    const engine::FontKey key{64, true, 0};
    EXPECT_LT(glyphs.Kerning(key, 'A', 'V'), 0);
    EXPECT_EQ(glyphs.Kerning(key, 'H', 'H'), 0);
    EXPECT_GT(glyphs.Get(key, '-')->region.width, 0);
    EXPECT_EQ(glyphs.Get(key, 0x00AD)->region.width, 0);
    EXPECT_GT(glyphs.Get(key, 0x00AD)->advance, 0);
    const engine::Glyph* missing = glyphs.Get(key, 0x4E2D);  // a Han character, outside DejaVu Sans
    const engine::Glyph* question = glyphs.Get(key, '?');
    EXPECT_EQ(BoxOf(*missing).left, BoxOf(*question).left);
    EXPECT_EQ(missing->region.height, question->region.height);
    EXPECT_EQ(missing->advance, question->advance);
}

// A font file that is not a font: labels are skipped, the log says which file and why.
TEST(GlyphCacheTest, AFontFileThatIsNoFontLeavesLabelsUndrawnAndSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path content = test::MakeTempDir("content");
    for (const auto& f : fs::directory_iterator(ARROWGUARD_CONTENT_DIR))
        fs::copy(f.path(), content / f.path().filename(), fs::copy_options::recursive);
    fs::create_directories(content / "fonts");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) std::ofstream(content / "fonts" / name) << "not a font";
    std::string log;
    {
        test::HarnessOptions o;
        o.contentDir = content;
        test::Harness h(o);
        engine::UiAtlas atlas;
        engine::GlyphCache glyphs(atlas);
        EXPECT_EQ(glyphs.Get({18, true, 0}, 'A'), nullptr);
        EXPECT_EQ(glyphs.Get({18, false, 2}, 'A'), nullptr);
        EXPECT_EQ(glyphs.Kerning({18, true, 0}, 'A', 'V'), 0);
        EXPECT_EQ(glyphs.LineSkip({18, true, 0}), 18);
        log = test::ReadText(h.engine().logPath());
    }
    fs::remove_all(content);
    EXPECT_NE(log.find((content / "fonts" / "DejaVuSans-Bold.ttf").string() + " is not a font"), std::string::npos) << log;
    EXPECT_NE(log.find((content / "fonts" / "DejaVuSans.ttf").string() + " is not a font"), std::string::npos) << log;
}

}  // namespace
