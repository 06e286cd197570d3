// SPDX-License-Identifier: MIT
// A real window and GL context through SDL's offscreen driver (no X server needed): the frame is
// drawn, read back and written as a PNG. Skipped only when no GL context can be had at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/Setup.h"
#include "engine/ads/AdsSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "platform/ads.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/Harness.h"
#include "support/OffscreenTest.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const engine::Image8& img, int x, int yFromBottom) {
    const int y = img.height - 1 - yFromBottom;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

// Width and height from a PNG file's header chunk.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof(b))) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, b)) return false;
    width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

class WindowedRenderTest : public test::OffscreenTest {
protected:
    void Load(std::function<void()> build) {
        SceneManager::RegisterScene(0, "test", [build] { return std::vector<SceneStep>{build}; });
        engine_->LoadSceneImmediately(0);
        engine_->RunFrame();
    }
    engine::Image8 Capture() { return engine_->GetSystem<engine::RenderSystem>()->Capture(); }
};

TEST_F(WindowedRenderTest, ScreenshotIsTheWindowSizeAndShowsTheLitSceneAndTheUi) {
    Camera* cam = nullptr;
    MeshRenderer* box = nullptr;
    Load([&] {
        RenderSettings::SetSky({0.3f, 0.6f, 1.0f, 1}, {0.8f, 0.9f, 1.0f, 1});
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(Math::Euler(50, 30, 0));
        auto* camObj = GameObject::Create("Main Camera");
        camObj->transform()->SetPositionAndRotation({0, 6, -6}, Math::Euler(45, 0, 0));
        cam = camObj->AddComponent<Camera>();
        auto* boxObj = GameObject::Create("Box");
        boxObj->transform()->SetPosition({1.5f, 0.5f, 0.5f});
        box = boxObj->AddComponent<MeshRenderer>();
        box->mesh = Primitive::Box;
        box->SetMaterial({"Red", {0.9f, 0.1f, 0.1f, 1}});
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* panel = GameObject::Create("Panel", canvas->transform());
        panel->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {0, 0}, {200, 200});
        panel->AddComponent<Image>()->color = {0.1f, 0.8f, 0.2f, 1};
        auto* label = GameObject::Create("Label", canvas->transform());
        label->AddComponent<RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {800, 160});
        auto* text = label->AddComponent<Text>();
        text->text = "ARROWGUARD";
        text->fontSize = 120;
        text->color = {1, 1, 1, 1};
    });
    const auto file = dir_ / "shot.png";
    ASSERT_TRUE(engine::WriteScreenshot(*engine_, file.string()));
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(file, w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);

    engine::Image8 img = Capture();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    // The box is where the camera says it is.
    Vector3 s = cam->WorldToScreenPoint({1.5f, 0.5f, 0.5f});
    Rgb at = PixelAt(img, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(at.r, 120);
    EXPECT_LT(at.g, 80);
    // The sky shows above the horizon, the panel at the bottom-left corner of the UI.
    Rgb sky = PixelAt(img, 270, 700);
    EXPECT_GT(sky.b, 200);
    Rgb panel = PixelAt(img, 40, 40);
    EXPECT_GT(panel.g, 150);
    EXPECT_LT(panel.r, 80);
    // The label leaves white pixels in its band.
    int white = 0;
    for (int y = 860; y < 940; ++y)
        for (int x = 0; x < 540; ++x) {
            Rgb p = PixelAt(img, x, y);
            white += (p.r > 240 && p.g > 240 && p.b > 240) ? 1 : 0;
        }
    EXPECT_GT(white, 500);

    // A disabled model renderer hides the mesh; its pixel turns back to the ground or sky.
    box->SetEnabled(false);
    Rgb hidden = PixelAt(Capture(), static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_FALSE(hidden.r > 120 && hidden.g < 80);
}

// Headless runs leave the parts of a model that only the picture reads unposed; a window poses them.
TEST_F(WindowedRenderTest, AModelsPartsAreAnimatedWhenThereIsAPicture) {
    Transform* leg = nullptr;
    Quaternion rest;
    Load([&] {
        GameObject* zombie = GameObject::Create("zombie");
        leg = BuildModel("zombie", zombie->transform())->transform()->Find("LegL");
        rest = leg->localRotation();
        zombie->AddComponent<Animator>("zombie");
    });
    for (int i = 0; i < 10; ++i) engine_->RunFrame();
    EXPECT_NE(leg->localRotation(), rest);
}

// A shake moves the picture, not the camera: the box is drawn elsewhere, while the camera's own
// screen point for it (what taps and aiming use) stays.
TEST_F(WindowedRenderTest, ADrawOffsetMovesThePictureButNotTheCamerasScreenPoints) {
    Camera* cam = nullptr;
    Load([&] {
        RenderSettings::SetSky({0.3f, 0.6f, 1.0f, 1}, {0.8f, 0.9f, 1.0f, 1});
        auto* camObj = GameObject::Create("Main Camera");
        camObj->transform()->SetPositionAndRotation({0, 0, -6}, Math::Identity());
        cam = camObj->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(Math::Euler(50, 30, 0));
        auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        box->mesh = Primitive::Box;
        box->SetMaterial({"Red", {0.9f, 0.1f, 0.1f, 1}, {0.9f, 0.1f, 0.1f, 1}, true});
    });
    auto redColumns = [](const engine::Image8& img) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < img.width; ++x) {
            Rgb p = PixelAt(img, x, img.height / 2);  // the box's middle, level with the camera
            if (p.r > 150 && p.g < 80) sum += x, ++n;
        }
        return n ? sum / n : -1.0;
    };
    const double still = redColumns(Capture());
    const Vector3 seen = cam->WorldToScreenPoint({0, 0, 0});
    ASSERT_GT(still, 0);
    EXPECT_NEAR(still, seen.x, 3);
    cam->drawOffset = {0.5f, 0, 0};  // the picture's eye half a unit to the right
    const double shaken = redColumns(Capture());
    EXPECT_LT(shaken, still - 10) << "the box is drawn further left";
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 0}), seen);
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, -6));
}

// The hurt look: the colour along the edges, the middle untouched, and only the band drawn.
TEST_F(WindowedRenderTest, AVignetteColoursTheEdgesAndLeavesTheMiddleClear) {
    Load([] {
        RenderSettings::SetSky({0.3f, 0.6f, 1.0f, 1}, {0.3f, 0.6f, 1.0f, 1});
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* o = GameObject::Create("Vignette", canvas->transform());
        o->AddComponent<RectTransform>()->Stretch();
        auto* image = o->AddComponent<Image>();
        image->sprite = "vignette";
        image->color = {1, 0, 0, 1};
    });
    engine::Image8 img = Capture();
    for (auto [x, y] : {std::pair{2, 480}, {537, 480}, {270, 2}, {270, 957}, {2, 2}}) {
        Rgb edge = PixelAt(img, x, y);
        EXPECT_GT(edge.r, 200) << x << "," << y;
        EXPECT_LT(edge.b, 60) << x << "," << y;
    }
    Rgb middle = PixelAt(img, 270, 480);
    EXPECT_LT(middle.r, 100);
    EXPECT_GT(middle.b, 200);
}

TEST_F(WindowedRenderTest, ModelsDrawLitInManyColours) {
    Load([] {
        auto* camObj = GameObject::Create("Main Camera");
        camObj->transform()->SetPositionAndRotation({0, 14, -12}, Math::Euler(50, 0, 0));
        camObj->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(Math::Euler(55, 40, 0));
        float x = -4.0f;
        for (const char* m : {"archer", "zombie", "boss", "block_crate", "coin", "bomb"}) {
            BuildModel(m)->transform()->SetPosition({x, 0, 0});
            x += 1.6f;
        }
    });
    engine::Image8 img = Capture();
    std::set<int> colours;
    for (int y = 300; y < 700; y += 3)
        for (int x = 0; x < 540; x += 3) {
            Rgb p = PixelAt(img, x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
        }
    EXPECT_GT(colours.size(), 12u) << "lit and shaded faces of many colours";
}

int FirePixels(const engine::Image8& img) {
    int n = 0;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2) {
            Rgb p = PixelAt(img, x, y);
            n += p.r > 180 && p.g > 90 && p.b < 110;
        }
    return n;
}

// The particles' program is built after the first frame, which shows none: a fire lit later, and
// one burning from the first frame of a fresh window, both show on screen.
class WindowedParticlesTest : public WindowedRenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowedParticlesTest, AFireShowsWhetherTheFirstFrameHadParticlesOrNot) {
    const bool litAtOnce = GetParam();
    GameObject* fire = nullptr;
    Load([&] {
        RenderSettings::SetSky({0.05f, 0.05f, 0.2f, 1}, {0.05f, 0.05f, 0.2f, 1});
        auto* camObj = GameObject::Create("Main Camera");
        camObj->transform()->SetPositionAndRotation({0, 1, -4}, Math::Euler(0, 0, 0));
        camObj->AddComponent<Camera>();
        fire = GameObject::Create("Fire");
        auto* ps = fire->AddComponent<ParticleSystem>();
        ps->SetEffect("fire");
        ps->scale = 3;
        fire->SetActive(litAtOnce);
    });
    if (!litAtOnce) {
        EXPECT_EQ(FirePixels(Capture()), 0);
        fire->SetActive(true);
    }
    for (int i = 0; i < 20; ++i) engine_->RunFrame();
    EXPECT_GT(FirePixels(Capture()), 20);
}

INSTANTIATE_TEST_SUITE_P(FirstFrame, WindowedParticlesTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "BurningFromTheFirst" : "LitAfterTheFirst"; });

// The house advertisement hides the green interface under it, shows its countdown, and leaves
// the screen as it was once it closes.
TEST_F(WindowedRenderTest, HouseAdvertisementCoversTheScreenUntilItCloses) {
    Load([] {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* panel = GameObject::Create("Panel", canvas->transform());
        panel->AddComponent<RectTransform>()->Stretch();
        panel->AddComponent<Image>()->color = {0.1f, 0.8f, 0.2f, 1};
    });
    Ads::SetClientSideCallbacks(true);
    Ads::Init(Ads::ApplicationKey());
    Ads::ShowRewardedVideo();
    engine_->RunFrame();
    engine::Image8 img = Capture();
    int green = 0, white = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            Rgb p = PixelAt(img, x, y);
            green += p.g > 150 && p.r < 80 ? 1 : 0;
            white += y >= 100 && y < 160 && p.r > 240 && p.g > 240 && p.b > 240 ? 1 : 0;  // the countdown's band
        }
    EXPECT_EQ(green, 0);
    EXPECT_GT(white, 20);
    Rgb corner = PixelAt(img, 10, 10);
    EXPECT_LT(corner.r + corner.g + corner.b, 120);
    engine_->GetSystem<engine::AdsSystem>()->CloseEarly();
    engine_->RunFrame();
    EXPECT_GT(PixelAt(Capture(), 10, 10).g, 150);
}

// The atlases start small and grow as the interface asks for more: what was drawn before shows
// the same after they grew, and what made them grow shows too.
TEST_F(WindowedRenderTest, PicturesAndLabelsShowTheSameAfterTheAtlasesGrew) {
    auto solid = [](int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return [=] {
            std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
            for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b;
            return px;
        };
    };
    Transform* canvas = nullptr;
    auto add = [&canvas](const char* name, Vector2 at, Vector2 size) {
        auto* o = GameObject::Create(name, canvas);
        o->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, at, size);
        return o;  // placed from its bottom-left corner, in layout units: two a pixel
    };
    Load([&] {
        ASSERT_TRUE(Pictures::Register("test:red", 32, 16, solid(32, 16, 230, 20, 20)));
        ASSERT_TRUE(Pictures::Register("test:blue", 400, 300, solid(400, 300, 20, 20, 230)));
        auto* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>();
        canvas = c->transform();
        add("Red", {50, 50}, {100, 100})->AddComponent<Image>()->sprite = "test:red";
        auto* label = add("Label", {0, 1760}, {1080, 160})->AddComponent<Text>();
        label->text = "ARROWGUARD";
        label->fontSize = 100;
        label->color = {1, 1, 1, 1};
    });
    auto whiteInBand = [](const engine::Image8& img) {
        int white = 0;
        for (int y = 860; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                Rgb p = PixelAt(img, x, y);
                white += (p.r > 240 && p.g > 240 && p.b > 240) ? 1 : 0;
            }
        return white;
    };
    engine::Image8 before = Capture();
    const int whiteBefore = whiteInBand(before);
    EXPECT_GT(whiteBefore, 300);
    add("Blue", {550, 500}, {300, 200})->AddComponent<Image>()->sprite = "test:blue";
    for (int size = 70; size <= 250; size += 20) {
        auto* big = add("Big", {0, 1000}, {1080, 300})->AddComponent<Text>();
        big->text = "QWERTYUIOPASDFGHJKLZXCVBNM";
        big->fontSize = static_cast<float>(size);
        big->color = {0, 0, 0, 0.01f};
    }
    engine_->RunFrame();
    engine::Image8 after = Capture();
    for (const engine::Image8* img : {&before, &after}) {
        Rgb red = PixelAt(*img, 50, 50);
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g + red.b, 80);
    }
    Rgb blue = PixelAt(after, 350, 300);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r + blue.g, 80);
    EXPECT_EQ(whiteInBand(after), whiteBefore);
}

// A driver without one of the renderer's functions is named in the window's error rather than
// crashing the first draw; the compiler's release, which 3.3 core lacks, is left to its own check.
TEST(GlFunctionsTest, TheFunctionsADriverLacksAreNamedButTheCompilersReleaseMayBeMissing) {
    static int any = 0;
    static const char* absent[2] = {};
    auto lookup = [](const char* name) -> void* {
        for (const char* a : absent)
            if (a && std::strcmp(a, name) == 0) return nullptr;
        return &any;
    };
    EXPECT_EQ(engine::LoadGl(lookup), "");
    absent[0] = "glReleaseShaderCompiler";
    EXPECT_EQ(engine::LoadGl(lookup), "");
    absent[1] = "glDrawElementsInstanced";
    EXPECT_EQ(engine::LoadGl(lookup), "glDrawElementsInstanced");
    absent[0] = "glCreateShader";
    EXPECT_EQ(engine::LoadGl(lookup), "glCreateShader, glDrawElementsInstanced");
}

}  // namespace
