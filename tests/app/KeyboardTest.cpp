// SPDX-License-Identifier: MIT
// The arrow keys and WASD steer as a stick pushed all the way, in a real window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/window/KeyboardStick.h"
#include "engine/window/OpeningScreen.h"
#include "engine/window/SdlWindow.h"
#include "support/OffscreenTest.h"

namespace {

using Key = engine::KeyboardStick::Key;

// Checks the keyboard stick first on its own and then through SDL key events sent to a running
// engine. The table test sets the held keys on a new stick for each case and compares its value
// with a direction of length 1 or 0. The window test sends one event at a time, runs a frame and
// reads the engine's input, so a key pressed earlier still counts until its release is sent.
TEST(KeyboardStickTest, HeldKeysGiveAFullLengthDirection) {
    struct Case {
        std::vector<Key> held;
        Vector2 expected;
    };
    // Two perpendicular keys would add up to (1, 1), which is 1.414 long. With sqrt(0.5), about
    // 0.7071, on each axis the squares sum to 0.5 + 0.5, so the length is 1.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::Up}, {0, 1}},
        {{Key::Left}, {-1, 0}},
        {{Key::Up, Key::Right}, {d, d}},
        {{Key::Down, Key::Left}, {-d, -d}},
        {{Key::Left, Key::Right}, {0, 0}},  // opposite keys cancel
        {{Key::Left, Key::Right, Key::Up}, {0, 1}},
    };
    for (const Case& c : cases) {
        engine::KeyboardStick stick;
        for (Key k : c.held) stick.Set(k, true);
        EXPECT_NEAR(stick.value().x, c.expected.x, 1e-5f) << c.held.size();
        EXPECT_NEAR(stick.value().y, c.expected.y, 1e-5f) << c.held.size();
    }
    engine::KeyboardStick stick;
    EXPECT_TRUE(stick.Set(Key::Up, true));
    EXPECT_FALSE(stick.Set(Key::Up, true));  // held already: nothing changed
    EXPECT_TRUE(stick.Set(Key::Up, false));
    EXPECT_FALSE(stick.steering());
}

class KeyboardWindowTest : public test::OffscreenTest {
protected:
    void Key(SDL_Scancode code, Uint32 type) {
        auto& opening = dynamic_cast<engine::OpeningScreen&>(*engine_->GetSystem<engine::Screen>());
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(dynamic_cast<engine::SdlWindow&>(opening.Opened()).window());
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        // The push only queues the event; the frame run after it brings it into the engine's
        // input, so callers can check the stick at once.
        SDL_PushEvent(&e);
        engine_->RunFrame();
    }
};

TEST_F(KeyboardWindowTest, ArrowKeysAndWasdSteerUntilReleased) {
    SceneManager::RegisterScene(0, "empty", [] { return std::vector<SceneStep>{}; });
    engine_->LoadSceneImmediately(0);
    engine_->RunFrame();
    Key(SDL_SCANCODE_RIGHT, SDL_KEYDOWN);
    EXPECT_EQ(engine_->input().stick, Vector2(1, 0));
    Key(SDL_SCANCODE_W, SDL_KEYDOWN);
    EXPECT_NEAR(engine_->input().stick.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(engine_->input().stick.y, std::sqrt(0.5f), 1e-5f);
    // W is still held here, so the diagonal turns into straight up instead of stopping.
    Key(SDL_SCANCODE_RIGHT, SDL_KEYUP);
    EXPECT_EQ(engine_->input().stick, Vector2(0, 1));
    Key(SDL_SCANCODE_W, SDL_KEYUP);
    EXPECT_EQ(engine_->input().stick, Vector2(0, 0));
    Key(SDL_SCANCODE_A, SDL_KEYDOWN);
    EXPECT_EQ(engine_->input().stick, Vector2(-1, 0));
}

}  // namespace
