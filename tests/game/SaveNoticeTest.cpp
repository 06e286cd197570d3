// SPDX-License-Identifier: MIT
// The banner that tells the player progress cannot be saved, on the menu and in the battle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/FaultyVfs.h"
#include "support/Harness.h"

namespace {

TEST(SaveNoticeTest, ShowsOnEitherSceneWhileTheDiskIsFullAndGoesOnceTheChangesAreWritten) {
    for (const char* scene : {"menu", "main"}) {
        SCOPED_TRACE(scene);
        test::FaultyVfs vfs;
        test::Harness h({.registerGameContent = true});
        vfs.writeFault = SQLITE_FULL;  // the first start's balance of 0 cannot be written
        h.LoadScene(scene);
        h.Step(3);
        GameObject* banner = test::Harness::Find("SaveNotice");
        ASSERT_TRUE(banner);
        EXPECT_GT(Prefs().UnsavedChanges(), 0u);
        EXPECT_TRUE(banner->activeInHierarchy());
        EXPECT_EQ(test::Harness::Find("SaveNoticeText")->GetComponent<Text>()->text,
                  "Progress cannot be saved right now");
        vfs.writeFault = 0;
        EXPECT_TRUE(h.StepUntilReal([&] { return !banner->activeInHierarchy(); }, 5));
        EXPECT_EQ(Prefs().UnsavedChanges(), 0u);
    }
}

}  // namespace
