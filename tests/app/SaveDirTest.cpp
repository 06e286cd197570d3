// SPDX-License-Identifier: MIT
// The save as programs meet it: one game per data dir, the maintainers' tool reading beside it, and
// a store another program holds, reported when the game ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/GameProcess.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Runs the game and the prefs tool as separate programs on one data dir and checks their exit
// status, messages and stored values. The test process plays the other holder itself, with a file
// lock on the directory or an open SQLite transaction on the store. Both tests run the game once
// at the start, so that the directory and its store exist before anything is locked or changed.
class SaveDirTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("save-dir");
    fs::path save = dir / "save";
    ~SaveDirTest() override { fs::remove_all(dir); }

    test::ProcessResult Game(int frames) {
        return test::RunGame(dir, {"--headless", "--frames", std::to_string(frames), "--data-dir", save.string()});
    }
    // `args` reaches the shell unquoted, so that it splits into separate words at its spaces. Each
    // call overwrites tool.out and tool.err, so they have to be read before the next one.
    int Tool(const std::string& args) {
        std::string command = (fs::path(ARROWGUARD_BIN_DIR) / "arrowguard-prefs").string() + " " + args +
                              " --data-dir '" + save.string() + "' >'" + (dir / "tool.out").string() + "' 2>'" +
                              (dir / "tool.err").string() + "'";
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_F(SaveDirTest, ASecondGameOnTheSameDataDirStopsWithOneLineAndTheToolOnlyReadsBesideIt) {
    ASSERT_EQ(Game(2).status, 0);
    ASSERT_EQ(Tool("set activityplay 4 --int"), 0);
    // What a running game holds on its data dir.
    int running = ::open(save.c_str(), O_RDONLY | O_DIRECTORY);
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. This one lasts until
    // `running` is closed.
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    test::ProcessResult second = Game(2);
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "arrowguard: " + save.string() + ": another game is running with this data dir\n");
    EXPECT_EQ(Tool("get activityplay --int"), 0);
    EXPECT_EQ(test::ReadText(dir / "tool.out"), "4\n");
    EXPECT_EQ(Tool("set activityplay 9 --int"), 2);
    EXPECT_EQ(test::ReadText(dir / "tool.err"),
              "arrowguard-prefs: a game is running with this data dir: its save can be read, not changed\n");
    ::close(running);
    // Still 4 once the lock is gone: the refused write of 9 left nothing behind.
    EXPECT_EQ(Tool("get activityplay --int"), 0);
    EXPECT_EQ(test::ReadText(dir / "tool.out"), "4\n");
}

TEST_F(SaveDirTest, ChangesAStoreHeldByAnotherProgramCouldNotTakeFailTheRunAndAreWrittenByTheNext) {
    ASSERT_EQ(Game(2).status, 0);
    ASSERT_EQ(Tool("delete mob.ads.activityHandler"), 0);  // the next start stores its balance of 0
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((save / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // WHERE 0 matches no row, so the data stays as it is while the transaction remains open during
    // the game's run.
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM prefs WHERE 0", nullptr, nullptr, nullptr), SQLITE_OK);
    test::ProcessResult held = Game(30);
    EXPECT_EQ(held.status, 1);
    // Takes the last message, as others may come before it. With no message at all, substr throws
    // std::out_of_range and the test fails.
    const std::string last = held.err.substr(held.err.rfind("arrowguard: "));
    EXPECT_EQ(last, "arrowguard: 1 change to the save could not be written (database is locked); kept in " +
                        (save / "prefs.sqlite.unsaved").string() + ", written at the next start\n");
    // The transaction has to end before the next run, which writes the kept change and removes the
    // file that held it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Game(2).status, 0);
    EXPECT_FALSE(fs::exists(save / "prefs.sqlite.unsaved"));
    EXPECT_EQ(Tool("get mob.ads.activityHandler --int"), 0);
    EXPECT_EQ(test::ReadText(dir / "tool.out"), "0\n");
}

}  // namespace
