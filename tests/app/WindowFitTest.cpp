// SPDX-License-Identifier: MIT
// The window on the player's screen: a new window fits the usable area in the portrait shape, and a
// wide window shows the portrait game centred between bars, where pointer input lands on the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/window/OpeningScreen.h"
#include "engine/window/SdlWindow.h"
#include "engine/window/WindowFit.h"
#include "support/OffscreenTest.h"

namespace {

using engine::PixelRect;

struct FitCase {
    const char* screen;
    PixelRect usable;
    int frame;
    PixelRect expected;
};

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, TheNewWindowFitsTheUsableAreaInThePortraitShape) {
    const FitCase& c = GetParam();
    PixelRect r = engine::FitWindow(540, 960, c.usable, c.frame);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    if (c.usable.height > 0) {
        EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitWindowTest,
    ::testing::Values(
        // 768 less a 48-pixel frame leaves 720 rows: three quarters of 960. y is the top of the
        // window's inside, below the frame.
        FitCase{"laptop 1366x768", {0, 0, 1366, 768}, 48, {480, 48, 405, 720}},
        // A panel at the top takes 32 rows of the usable area.
        FitCase{"laptop with a top panel", {0, 32, 1366, 736}, 48, {489, 80, 387, 688}},
        FitCase{"full HD 1920x1080", {0, 0, 1920, 1080}, 40, {690, 80, 540, 960}},
        FitCase{"portrait monitor", {0, 0, 1080, 1920}, 40, {270, 500, 540, 960}},
        FitCase{"narrow usable area", {0, 0, 400, 1000}, 40, {0, 164, 400, 711}},
        FitCase{"unknown screen", {0, 0, 0, 0}, 48, {0, 0, 540, 960}}),
    [](const auto& param) {
        std::string name = param.param.screen;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(GameAreaTest, WideWindowsGetBarsAtTheSidesAndNarrowOnesUseAllOfIt) {
    struct Case {
        int width, height;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1920, 1080, {656, 0, 608, 1080}},  // 1080 rows at 9:16 are 607.5 columns
        {1366, 768, {467, 0, 432, 768}},
        {400, 960, {0, 0, 400, 960}},  // narrower than the portrait shape: no bars
    };
    for (const Case& c : cases) {
        PixelRect r = engine::GameArea(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

class WideWindowTest : public test::OffscreenTest {
protected:
    SDL_Window* Sdl() {
        auto& opening = dynamic_cast<engine::OpeningScreen&>(*engine_->GetSystem<engine::Screen>());
        return dynamic_cast<engine::SdlWindow&>(opening.Opened()).window();
    }
    void Click(int x, int y, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.windowID = SDL_GetWindowID(Sdl());
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(WideWindowTest, TheGameKeepsItsPortraitAreaCentredAndTheBarsTakeNoPresses) {
    SceneManager::RegisterScene(0, "empty", [] { return std::vector<SceneStep>{}; });
    engine_->LoadSceneImmediately(0);
    engine_->RunFrame();
    SDL_SetWindowSize(Sdl(), 1600, 900);
    engine_->RunFrame();
    // 900 rows at 9:16 are 506 columns, centred: 547 columns of bar on each side.
    EXPECT_EQ(engine_->screenWidth(), 506);
    EXPECT_EQ(engine_->screenHeight(), 900);

    Click(100, 450, SDL_MOUSEBUTTONDOWN);  // on the left bar
    engine_->RunFrame();
    EXPECT_FALSE(engine_->input().down);
    Click(100, 450, SDL_MOUSEBUTTONUP);
    engine_->RunFrame();

    Click(800, 300, SDL_MOUSEBUTTONDOWN);  // in the game area, a third from the top
    engine_->RunFrame();
    ASSERT_TRUE(engine_->input().down);
    EXPECT_FLOAT_EQ(engine_->input().position.x, 800.0f - 547.0f);
    EXPECT_FLOAT_EQ(engine_->input().position.y, 900.0f - 300.0f);

    engine::Image8 shot = engine_->GetSystem<engine::RenderSystem>()->Capture();
    ASSERT_EQ(shot.width, 1600);
    auto pixel = [&](int x, int y) { return &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4]; };
    for (int x : {10, 540, 1060, 1590}) {
        const std::uint8_t* p = pixel(x, 450);
        bool bar = x < 547 || x >= 547 + 506;
        EXPECT_EQ(bar, p[0] == 0 && p[1] == 0 && p[2] == 0) << "column " << x;
    }
}

}  // namespace
