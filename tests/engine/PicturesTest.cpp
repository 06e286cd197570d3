// SPDX-License-Identifier: MIT
// Pictures the game paints: refused at impossible sizes, painted once and only when first asked for,
// a painting of the wrong size dropped without being tried again.
#include <gtest/gtest.h>

#include "engine/ui/Pictures.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

Pictures::Painter Blank(int w, int h, int* calls = nullptr) {
    return [w, h, calls] {
        if (calls) ++*calls;
        return std::vector<std::uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    };
}

// Whether rows of the image changed since the last look, as the GL side would see it.
bool TakeChanged(engine::PictureAtlas& atlas) {
    engine::UiAtlas& image = atlas.image();
    const bool changed = image.dirtyEnd() > image.dirtyBegin();
    image.MarkUploaded();
    return changed;
}

std::uint8_t RedAt(const engine::PictureAtlas& atlas, const engine::AtlasRegion& r) {
    const engine::UiAtlas& image = atlas.image();
    return image.pixels()[(static_cast<size_t>(r.y) * static_cast<size_t>(image.width()) + static_cast<size_t>(r.x)) * 4];
}

TEST(PicturesTest, PicturesOfImpossibleSizesAreRefused) {
    test::Harness h;
    EXPECT_TRUE(Pictures::Register("test:ok", 4, 2, Blank(4, 2)));
    EXPECT_TRUE(Pictures::Has("test:ok"));
    EXPECT_FALSE(Pictures::Register("test:wide", Pictures::kMaxSide + 1, 2, Blank(Pictures::kMaxSide + 1, 2)));
    EXPECT_FALSE(Pictures::Register("test:empty", 0, 2, Blank(0, 2)));
    EXPECT_FALSE(Pictures::Register("test:none", 4, 2, nullptr));
    for (const char* name : {"test:wide", "test:empty", "test:none"}) EXPECT_FALSE(Pictures::Has(name)) << name;
}

TEST(PicturesTest, APictureIsPaintedOnceWhenFirstFoundAndAgainOnlyAfterAChange) {
    test::Harness h;
    int calls = 0, wrongCalls = 0;
    ASSERT_TRUE(Pictures::Register("test:lazy", 8, 4, Blank(8, 4, &calls)));
    ASSERT_TRUE(Pictures::Register("test:wrong", 8, 4, Blank(3, 3, &wrongCalls)));
    engine::PictureAtlas atlas;
    atlas.Sync();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(TakeChanged(atlas));
    auto first = atlas.Find("test:lazy");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(first->height, 4);
    EXPECT_TRUE(TakeChanged(atlas));
    EXPECT_EQ(RedAt(atlas, *first), 200);
    atlas.Find("test:lazy");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TakeChanged(atlas));
    EXPECT_FALSE(atlas.Find("test:wrong").has_value());
    EXPECT_FALSE(atlas.Find("test:wrong").has_value());
    EXPECT_EQ(wrongCalls, 1);
    EXPECT_TRUE(h.LogContains("the picture \"test:wrong\" was painted at the wrong size"));
    EXPECT_FALSE(atlas.Find("test:unknown").has_value());
    // Registering again replaces the picture; the atlas forgets what it painted.
    ASSERT_TRUE(Pictures::Register("test:lazy", 8, 4, Blank(8, 4, &calls)));
    atlas.Sync();
    atlas.Find("test:lazy");
    EXPECT_EQ(calls, 2);
}

// The image is as tall as the pictures shown need; a big one makes it grow and the pictures
// painted before keep their places and pixels.
TEST(PicturesTest, TheImageGrowsWithThePicturesShownAndKeepsThoseBefore) {
    test::Harness h;
    ASSERT_TRUE(Pictures::Register("test:small", 40, 20, Blank(40, 20)));
    ASSERT_TRUE(Pictures::Register("test:big", 300, 400, Blank(300, 400)));
    engine::PictureAtlas atlas;
    atlas.Sync();
    auto small = atlas.Find("test:small");
    ASSERT_TRUE(small.has_value());
    const int before = atlas.image().height();
    EXPECT_LE(before, 64) << "a small picture needs a small image";
    auto big = atlas.Find("test:big");
    ASSERT_TRUE(big.has_value());
    EXPECT_GE(atlas.image().height(), big->y + big->height);
    EXPECT_LE(atlas.image().height(), engine::PictureAtlas::kMaxHeight);
    EXPECT_EQ(atlas.Find("test:small")->y, small->y);
    EXPECT_EQ(atlas.Find("test:small")->x, small->x);
    EXPECT_EQ(RedAt(atlas, *small), 200);
    EXPECT_EQ(RedAt(atlas, *big), 200);
}

// Pictures belong to the running game: a new one starts without the last one's.
TEST(PicturesTest, EachGameHoldsItsOwnPictures) {
    {
        test::Harness h;
        ASSERT_TRUE(Pictures::Register("test:kept", 4, 2, Blank(4, 2)));
        EXPECT_TRUE(Pictures::Has("test:kept"));
    }
    EXPECT_FALSE(Pictures::Register("test:nowhere", 4, 2, Blank(4, 2)));
    test::Harness next;
    EXPECT_FALSE(Pictures::Has("test:kept"));
}

// While the window opens, the pictures that active images show are painted ahead; the atlas then
// takes that painting instead of painting again, and hidden images cost nothing.
TEST(PicturesTest, ShownPicturesArePaintedAheadOnceAndHiddenOnesNot) {
    test::Harness h;
    int shownCalls = 0, hiddenCalls = 0;
    ASSERT_TRUE(Pictures::Register("test:shown", 8, 4, Blank(8, 4, &shownCalls)));
    ASSERT_TRUE(Pictures::Register("test:hidden", 8, 4, Blank(8, 4, &hiddenCalls)));
    GameObject::Create("Shown")->AddComponent<Image>()->sprite = "test:shown";
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Image>()->sprite = "test:hidden";
    hidden->SetActive(false);

    h.engine().GetSystem<engine::UiSystem>()->PaintShownPictures();
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(hiddenCalls, 0);

    engine::PictureAtlas atlas;
    atlas.Sync();
    auto region = atlas.Find("test:shown");
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(RedAt(atlas, *region), 200);
    EXPECT_EQ(shownCalls, 1);
}

}  // namespace
