#include "support/OffscreenTest.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/Setup.h"
#include "support/Harness.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test {

// Mesa keeps a few small blocks for the process (context, compiled shaders); they are the
// driver's, not ours, so the leak checker looks away while a window is open.
struct OffscreenTest::DriverAllocations {
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

OffscreenTest::OffscreenTest() = default;
OffscreenTest::~OffscreenTest() = default;

void OffscreenTest::SetUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = MakeTempDir("offscreen");
    engine::EngineOptions o;
    o.headless = false;
    o.seed = 3;
    o.dataDir = dir_;
    o.logToStderr = false;
    engine_ = std::make_unique<engine::Engine>(o);
    driver_ = std::make_unique<DriverAllocations>();
    try {
        engine::InstallSystems(*engine_);
    } catch (const std::runtime_error& e) {
        engine_.reset();
        GTEST_SKIP() << "no GL context here: " << e.what();
    }
}

void OffscreenTest::TearDown() {
    engine_.reset();
    driver_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace test
