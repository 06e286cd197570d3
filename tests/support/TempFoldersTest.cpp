// SPDX-License-Identifier: MIT
// Run on purpose by the TestsLeaveNoTempFolders check (tests/install/temp_test.sh): a test that fails
// half-way, before its own clean-up, still leaves nothing in the temp folder.
#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/Harness.h"

namespace {

TEST(TempFolders, DISABLED_AFailingTestLeavesNoFolderBehind) {
    auto dir = test::MakeTempDir("failing");
    test::Harness h;  // a data dir and a settings file of its own
    test::RunGame(dir, {"--headless", "--frames", "2", "--data-dir", (dir / "save").string()});
    FAIL() << "failed on purpose, before removing " << dir;
}

}  // namespace
