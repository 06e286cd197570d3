// SPDX-License-Identifier: MIT
// What the UI turns into before it reaches GL: quads with their fill, colour and shape, built
// headless (FreeType needs no display).
#include <gtest/gtest.h>

#include "engine/ui/GlyphCache.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"
#include "support/Harness.h"

namespace {

// Builds small scenes, turns them into vertices and inspects those without drawing. A test calls
// Build to load a scene under a canvas, adds elements through Widget, then calls Quads for the
// vertex list; after changing an element it calls Quads again. Each quad is six vertices, so the
// list's size tells how many were produced.
class UiMeshTest : public ::testing::Test {
protected:
    test::Harness h;
    // The order of these members matters: sprites and glyphs are made from the atlas and the
    // builder from both, and C++ initialises members in the order they are declared.
    engine::UiAtlas atlas;
    engine::SpriteSet sprites{atlas};
    engine::GlyphCache glyphs{atlas};
    engine::UiMeshBuilder builder{glyphs, sprites};
    Transform* canvas = nullptr;

    // The canvas is stored before the callback runs, because Widget hangs its objects under it.
    void Build(const std::function<void()>& more) {
        h.LoadScene([&] {
            auto* go = GameObject::Create("Canvas");
            go->AddComponent<Canvas>();
            canvas = go->transform();
            more();
        });
    }
    // Anchor and pivot are the bottom-left corner, so the position is that corner in layout units;
    // at 540x960 a unit is half a pixel.
    GameObject* Widget(const char* name, Vector2 pos, Vector2 size) {
        auto* go = GameObject::Create(name, canvas);
        go->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, pos, size);
        return go;
    }
    // The reference is to the builder's own list, which the next call builds anew. A test that
    // compares two builds has to copy the first.
    const std::vector<engine::UiVertex>& Quads() {
        engine::FrameView view;
        view.width = 540;
        view.height = 960;
        builder.Build(view);
        return builder.vertices();
    }
};

TEST_F(UiMeshTest, FillAmountsAreClampedSoValuesAboveOneDrawFull) {
    Image* bar = nullptr;
    Build([&] {
        bar = Widget("Bar", {0, 0}, {400, 40})->AddComponent<Image>();
        bar->fillMethod = Image::FillMethod::Horizontal;
    });
    struct Case {
        float amount;
        size_t vertices;
        float drawn;
    };
    // 1.7 draws as 1.0 and 0.25 stays as it is, while 0 and -3 give no quad at all instead of an
    // empty one.
    for (Case c : {Case{1.7f, 6, 1.0f}, Case{1.0f, 6, 1.0f}, Case{0.25f, 6, 0.25f}, Case{0.0f, 0, 0.0f}, Case{-3.0f, 0, 0.0f}}) {
        bar->fillAmount = c.amount;
        const auto& v = Quads();
        ASSERT_EQ(v.size(), c.vertices) << c.amount;
        // An empty list has no first vertex to read.
        if (!v.empty()) {
            EXPECT_FLOAT_EQ(v[0].amount, c.drawn) << c.amount;
        }
    }
    // The radial fill has the same upper limit: 2.5 comes out as 1. The method travels in the
    // vertex as a float.
    bar->fillMethod = Image::FillMethod::Radial360;
    bar->fillAmount = 2.5f;
    EXPECT_FLOAT_EQ(Quads()[0].amount, 1.0f);
    EXPECT_FLOAT_EQ(Quads()[0].method, static_cast<float>(Image::FillMethod::Radial360));
}

TEST_F(UiMeshTest, ADisabledButtonIsDrawnGreyAndDimmedWithItsChildren) {
    Button* b = nullptr;
    Build([&] {
        GameObject* go = Widget("Buy", {100, 100}, {300, 120});
        go->AddComponent<Image>()->color = {0.2f, 0.8f, 0.3f, 1.0f};
        b = go->AddComponent<Button>();
        auto* icon = GameObject::Create("Icon", go->transform());
        icon->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
        icon->AddComponent<Image>()->sprite = "coin";
    });
    // auto makes a copy here, which keeps the colours from before the button is disabled.
    auto first = Quads();
    ASSERT_EQ(first.size(), 12u);
    EXPECT_FLOAT_EQ(first[0].g, 0.8f);
    b->SetInteractable(false);
    auto grey = Quads();
    // Vertex 0 starts the button's own quad and vertex 6 the icon's, so the child is checked along
    // with its parent.
    for (size_t i : {size_t{0}, size_t{6}}) {
        const auto& v = grey[i];
        // The small allowance lets a quad pass whose red and green were already equal, where a
        // strict comparison of 0 with 0 would fail.
        EXPECT_LT(std::abs(v.r - v.g), std::abs(first[i].r - first[i].g) + 1e-6f) << "less colourful";
        EXPECT_LT(v.a, 1.0f);
    }
    // Red and green were 0.6 apart (0.8 and 0.2), so the button has to lose over two thirds of
    // that difference.
    EXPECT_LT(std::abs(grey[0].g - grey[0].r), 0.2f);
}

TEST_F(UiMeshTest, TextBecomesGlyphQuadsInsideItsRectangle) {
    if (!glyphs.ready()) GTEST_SKIP() << "DejaVu Sans is not installed";
    Text* label = nullptr;
    Build([&] {
        label = Widget("Label", {100, 100}, {600, 200})->AddComponent<Text>();
        label->text = "LEVEL 12";
        label->fontSize = 80;
    });
    const auto& v = Quads();
    // The text has eight characters, but the space makes no quad: 7 x 6 = 42 vertices, and 84 once
    // there is an outline.
    EXPECT_EQ(v.size(), 7u * 6u) << "one quad a visible character";
    // The label's rectangle is 50..350 x 50..150 pixels at 540x960; centred text stays inside it.
    for (const auto& q : v) {
        EXPECT_EQ(q.kind, static_cast<float>(engine::SpriteKind::Glyph));
        EXPECT_GT(q.x, 50.0f);
        EXPECT_LT(q.x, 350.0f);
        EXPECT_GT(q.y, 50.0f);
        EXPECT_LT(q.y, 150.0f);
    }
    label->outlineColor = {0, 0, 0, 1};
    EXPECT_EQ(Quads().size(), 2u * 7u * 6u) << "an outline draws every glyph twice";
    label->text = "";
    EXPECT_TRUE(Quads().empty());
}

TEST_F(UiMeshTest, InactiveAndDisabledElementsDrawNothingAndIconsKeepTheirShape) {
    Image *icon = nullptr, *hidden = nullptr;
    Build([&] {
        icon = Widget("Icon", {0, 0}, {400, 100})->AddComponent<Image>();
        icon->sprite = "heart";
        hidden = Widget("Hidden", {0, 200}, {100, 100})->AddComponent<Image>();
    });
    // One element is hidden through its object and, further down, the other through its component;
    // both ways must remove the quad.
    hidden->gameObject()->SetActive(false);
    auto v = Quads();
    ASSERT_EQ(v.size(), 6u);
    // The rectangle is four times as wide as it is high, so equal sides show that the sprite is
    // not stretched to fill it.
    EXPECT_FLOAT_EQ(v[0].w, v[0].h) << "a square icon in a wide rectangle";
    EXPECT_EQ(v[0].kind, static_cast<float>(engine::SpriteKind::Field));
    icon->SetEnabled(false);
    EXPECT_TRUE(Quads().empty());
}

}  // namespace
