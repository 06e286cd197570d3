// SPDX-License-Identifier: MIT
#pragma once
// A test fixture with a real window and GL context through SDL's offscreen driver (no X server).
// SetUp skips the test when no GL context can be made at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace test {

class OffscreenTest : public ::testing::Test {
protected:
    OffscreenTest();
    ~OffscreenTest() override;
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
