// SPDX-License-Identifier: MIT
#include "support/OffscreenTest.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/Setup.h"
#include "support/Harness.h"

namespace test {

// Gives each test an engine with a window in a fresh folder, and removes both afterwards.
OffscreenTest::OffscreenTest() = default;
OffscreenTest::~OffscreenTest() = default;

void OffscreenTest::SetUp() {
    // Set before the engine exists, since SDL reads the driver names when it starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = MakeTempDir("offscreen");
    engine::EngineOptions o;
    o.headless = false;
    o.seed = 3;
    o.dataDir = dir_;
    o.settingsFile = OfflineSettings().string();
    o.logToStderr = false;
    engine_ = std::make_unique<engine::Engine>(o);
    try {
        engine::InstallSystems(*engine_);
    } catch (const std::runtime_error& e) {
        engine_.reset();
        GTEST_SKIP() << "no GL context here: " << e.what();
    }
}

void OffscreenTest::TearDown() {
    // The engine goes first because its data dir is the folder removed next.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace test
