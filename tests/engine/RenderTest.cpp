// SPDX-License-Identifier: MIT
// Render components headless: camera projections and picks, particle effects, data-built models.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Setup.h"
#include "platform/data.h"
#include "platform/random.h"
#include "platform/render.h"
#include "support/Harness.h"

namespace {

// Each axis is checked on its own, so a failed comparison shows which one is off. The default
// tolerance leaves room for float error from projecting and unprojecting.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class RenderTest : public ::testing::Test {
protected:
    test::Harness h;
    // The returned pointer is borrowed: the scene owns the camera, so it must not be used after
    // another load. The euler angles are in degrees, and a positive x pitches the view down.
    Camera* MakeCamera(Vector3 position, Vector3 euler) {
        Camera* cam = nullptr;
        // The callback has run by the time LoadScene returns, which is why cam can be captured by
        // reference and returned straight after.
        h.LoadScene([&] {
            auto* go = GameObject::Create("Main Camera");
            go->tag = "MainCamera";
            go->transform()->SetPositionAndRotation(position, Math::Euler(euler));
            cam = go->AddComponent<Camera>();
        });
        return cam;
    }
};

TEST_F(RenderTest, ScreenPointsAndWorldPointsRoundTripInBothProjections) {
    // Pitched 45 degrees down, this camera has all three points in front of it: for the origin,
    // the offset (-2, -12, 8) along the view direction gives a depth of about 14.1.
    Camera* cam = MakeCamera({2, 12, -8}, {45, 0, 0});
    ASSERT_EQ(Camera::main(), cam);
    const Vector3 world[] = {{0, 0, 0}, {3, 1, 4}, {-5, 0, 10}};
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        cam->orthographicSize = 23;
        for (Vector3 w : world) {
            Vector3 s = cam->WorldToScreenPoint(w);
            // The z of the screen point carries the depth, so the way back lands on the same world
            // point. The ray below is given x and y only and can promise just the line through it.
            ExpectNear(cam->ScreenToWorldPoint(s), w);
            Ray ray = cam->ScreenPointToRay(Vector2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray through the point's pixel passes through the point.
            Vector3 toPoint = w - ray.origin;
            // The dot product is the distance along the ray only because the direction has unit
            // length, as checked above. It gives the point of the ray nearest to w, which must be
            // w itself.
            Vector3 closest = ray.GetPoint(glm::dot(toPoint, ray.direction));
            ExpectNear(closest, w, 1e-3f);
        }
    }
}

TEST_F(RenderTest, TheScreenCentreLooksAlongTheCameraAndRightIsScreenRight) {
    Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // straight down, as the map view
    // The harness screen is 540 by 960 with y growing upwards, so (270, 480) is its centre and y =
    // 960 its top edge.
    Ray centre = cam->ScreenPointToRay({270, 480});
    ExpectNear(centre.direction, {0, -1, 0});
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270.0f) << "+x shows on the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 1}).y, 480.0f) << "looking down, +z shows at the top";
    cam->orthographic = true;
    cam->orthographicSize = 23;
    // Half the visible height is 23 units: the top edge of the screen is 23 units up the view.
    Ray top = cam->ScreenPointToRay({270, 960});
    // Looking straight down, up the screen is +z, so the edge ray starts 23 units along z from a
    // camera at z = 0. Orthographic rays differ in origin and share one direction, which the next
    // check covers.
    EXPECT_NEAR(top.origin.z, 23.0f, 1e-3f);
    ExpectNear(top.direction, {0, -1, 0});
}

TEST_F(RenderTest, ScreenPointsFollowTheWindowSize) {
    Camera* cam = MakeCamera({0, 5, -10}, {20, 0, 0});
    Vector3 before = cam->WorldToScreenPoint({1, 1, 3});
    // This doubles both sides of the 540 by 960 screen and keeps the aspect ratio, so the same
    // world point must land at exactly twice the pixel coordinates. The camera is not touched in
    // between, so it has to pick up the new size by itself.
    h.engine().SetScreenSize(1080, 1920);
    Vector3 after = cam->WorldToScreenPoint({1, 1, 3});
    EXPECT_NEAR(after.x, before.x * 2, 1e-2f);
    EXPECT_NEAR(after.y, before.y * 2, 1e-2f);
}

TEST_F(RenderTest, BurstsFinishLoopsRunUntilStoppedAndDeactivationClears) {
    ParticleSystem *burst = nullptr, *loop = nullptr;
    h.LoadScene([&] {
        burst = GameObject::Create("Blood")->AddComponent<ParticleSystem>();
        // Cleared while the scene is still being built, so the burst stays idle after the load.
        // The loop keeps the default and starts without a call to Play.
        burst->playOnAwake = false;
        burst->SetEffect("blood");
        loop = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
        loop->SetEffect("dust");
    });
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(loop->isPlaying()) << "plays when its object becomes active";
    burst->Play();
    // The burst gets one frame to emit before its particles are counted.
    h.Step();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_GT(burst->particleCount(), 0);
    EXPECT_FALSE(burst->loop());
    h.StepSeconds(2.0f);
    EXPECT_FALSE(burst->isPlaying()) << "a burst ends once its particles are gone";
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(loop->isEmitting());
    // Stop ends emission at once, but the system may go on playing while the particles already out
    // live on. The two seconds that follow let them run out.
    loop->Stop();
    EXPECT_FALSE(loop->isEmitting());
    h.StepSeconds(2.0f);
    EXPECT_FALSE(loop->isPlaying());
    loop->Play();
    h.Step(3);
    // The system is restarted and given three frames first, so that there is something to clear.
    // No step follows the deactivation: the particles must be gone within the call itself.
    loop->gameObject()->SetActive(false);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(loop->particleCount(), 0);
    loop->gameObject()->SetActive(true);
    EXPECT_TRUE(loop->isEmitting()) << "plays again on reactivation";
}

TEST(RenderEffects, EffectsDoNotDrawFromTheGamesRandomNumbers) {
    // Runs one short game with a fixed seed and returns the next eight numbers of its random
    // sequence. If effects took even one number from that sequence, the run with explosions would
    // return a shifted list.
    auto draws = [](bool withEffects) {
        test::Harness local({.seed = 99});
        local.LoadScene([&] {
            if (!withEffects) return;
            for (int i = 0; i < 5; ++i) GameObject::Create("Boom")->AddComponent<ParticleSystem>()->SetEffect("explosion");
        });
        // Ten frames let the explosions emit and move before the sequence is sampled; both runs
        // step equally, so the effects are the only difference.
        local.Step(10);
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(false), draws(true));
}

// Content checks its names at start; a name that still slips into a frame costs one log line.
TEST_F(RenderTest, UnknownEffectsAndModelsLogALineAndShowNothing) {
    h.LoadScene([] {});
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->SetEffect("confetti");
    ps->Play();
    h.Step(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(h.LogContains("no effect named \"confetti\""));
    // An unknown name still yields an object, named as asked and without children, so a caller can
    // place it without a null check.
    GameObject* dragon = BuildModel("dragon");
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->name, "dragon");
    EXPECT_EQ(dragon->transform()->childCount(), 0);
    EXPECT_TRUE(h.LogContains("no model named \"dragon\""));
    EXPECT_FALSE(HasModel("dragon"));
    EXPECT_FALSE(HasEffect("confetti"));
    // A known name must give true, or a HasEffect that refuses everything would pass the check
    // above.
    EXPECT_TRUE(HasEffect("fire"));
}

TEST_F(RenderTest, ModelsAreTreesOfNamedPartsWithTheirRenderers) {
    for (const char* name : {"archer", "zombie", "boss", "block_crate", "block_stone", "block_hay", "block_metal",
                             "coin", "health", "bomb", "mine_freeze", "mine_explosive", "arrow", "wall", "tree"})
        EXPECT_TRUE(HasModel(name)) << name;
    GameObject *archer = nullptr, *holder = nullptr;
    h.LoadScene([&] {
        holder = GameObject::Create("Player");
        archer = BuildModel("archer", holder->transform());
    });
    EXPECT_EQ(archer->transform()->parent(), holder->transform());
    // Paths start below the model's root, so "archer" itself is not part of them. Head and arms
    // hang from Body and the bow from the left arm, so they move with their parent, while the legs
    // hang from the root.
    for (const char* path : {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR", "Body/ArmL/Bow"}) {
        Transform* part = archer->transform()->Find(path);
        ASSERT_NE(part, nullptr) << path;
        auto* r = part->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << path;
        EXPECT_NE(r->mesh, Primitive::None) << path;
        // Children inherit their parent's scale, so a size set on Body would also stretch the
        // head, the arms and the bow.
        EXPECT_EQ(part->localScale(), Vector3(1.0f)) << "parts are joints; the mesh carries the size";
    }
    // Find returns inactive parts too, which is what allows a hidden piece to be looked up and
    // switched on.
    Transform* cape = archer->transform()->Find("Body/Cape1");
    ASSERT_NE(cape, nullptr);
    EXPECT_FALSE(cape->gameObject()->activeSelf()) << "outfit pieces start hidden";
    // The model's root has a renderer of its own, which holds the shadow size and a material that
    // starts out white.
    auto* tint = archer->GetComponent<MeshRenderer>();
    ASSERT_NE(tint, nullptr);
    EXPECT_GT(tint->shadowSize, 0.0f);
    EXPECT_EQ(tint->material().color, Color(1.0f));
    tint->SetMaterial({"Frozen", {0.6f, 0.85f, 1.0f, 1.0f}, {0.1f, 0.3f, 0.4f, 1.0f}});
    EXPECT_EQ(tint->material().name, "Frozen");
}

// A scene's sky and fog stay with its game: the next game starts from the default look.
TEST(RenderLook, EachGameStartsFromTheDefaultLook) {
    // The default is read from a game that has ended before the next one begins, so the test holds
    // no copy of the colour and keeps working if the default changes.
    const Color top = [] {
        test::Harness first;
        return RenderSettings::skyTop();
    }();
    {
        test::Harness h;
        // The changed look is set inside a block, so this harness is gone before the next one is
        // built.
        RenderSettings::SetSky({0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1});
        RenderSettings::SetAmbient({0.7f, 0.7f, 0.7f, 1});
        EXPECT_EQ(RenderSettings::skyTop(), Color(0.1f, 0.2f, 0.3f, 1));
        EXPECT_EQ(RenderSettings::ambient(), Color(0.7f, 0.7f, 0.7f, 1));
    }
    test::Harness next;
    EXPECT_EQ(RenderSettings::skyTop(), top);
    // No default was recorded for the ambient colour, so this shows only that the changed value
    // did not carry over.
    EXPECT_NE(RenderSettings::ambient(), Color(0.7f, 0.7f, 0.7f, 1));
}

TEST_F(RenderTest, ScreenshotsNeedAWindow) {
    h.LoadScene([] {});
    h.Step();
    // Without a window the call reports failure by returning false and logging a line, and it
    // leaves no file behind.
    EXPECT_FALSE(engine::WriteScreenshot(h.engine(), (h.dataDir() / "shot.png").string()));
    EXPECT_TRUE(h.LogContains("not written"));
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "shot.png"));
}

}  // namespace

namespace {

TEST(RenderContent, ABadModelFileStopsTheStartWithFileAndField) {
    const auto dir = test::MakeTempDir("content");
    // The whole content folder is copied so that models.json is the only bad file, and the real
    // content stays untouched.
    for (const auto& f : std::filesystem::directory_iterator(ARROWGUARD_CONTENT_DIR))
        std::filesystem::copy(f.path(), dir / f.path().filename(), std::filesystem::copy_options::recursive);
    {
        // Opening the stream replaces the copied file. The enclosing block closes it, so the text
        // is on disk before the engine reads it.
        std::ofstream out(dir / "models.json");
        out << R"({"models": {"coin": {"parts": [{"name": "Body", "mesh": "torus"}]}}})";
    }
    engine::EngineOptions o;
    o.contentDir = dir;
    // Saves go inside the temporary folder, so the single remove_all below clears them as well.
    o.dataDir = dir / "saves";
    o.logToStderr = false;
    std::string message;
    {
        // The engine lives in its own block so that it is destroyed before its folders are
        // deleted. It is built outside the try, so only an error from InstallSystems is caught.
        engine::Engine e(o);
        try {
            engine::InstallSystems(e);
        } catch (const DataError& err) {
            // The text is copied because the exception ends with its handler. If nothing is
            // thrown, message stays empty and the three searches below fail.
            message = err.what();
        }
    }
    std::filesystem::remove_all(dir);
    EXPECT_NE(message.find("models.json"), std::string::npos) << message;
    EXPECT_NE(message.find("mesh"), std::string::npos) << message;
    EXPECT_NE(message.find("torus"), std::string::npos) << message;
}

}  // namespace
