// SPDX-License-Identifier: MIT
// A player's files in the XDG places: saves in the data dir, window.json in the config dir, the log
// in the state dir with the last few runs kept, and the files of an older layout moved once.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/UserPlaces.h"
#include "support/GameProcess.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

// Exercises where a player's files live, from the path functions called directly up to whole game
// processes run under a temporary home. The direct tests seed files with Write, call one engine
// function and read the files back; the last test judges the game only by its exit status and what
// two runs leave on disk. Write makes missing parent directories and replaces earlier content, so
// a test can seed the same path repeatedly.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(UserPlacesTest, TheXdgVariablesOrTheirDefaultsUnderHomeAndADataDirHoldsAll) {
    {
        // The inner block ends the lifetime of these overrides before the fallback cases below set
        // up their own.
        test::ScopedEnv home("HOME", "/home/p"), data("XDG_DATA_HOME", "/x/data"), config("XDG_CONFIG_HOME", "/x/config"),
            state("XDG_STATE_HOME", "/x/state");
        engine::UserPlaces p = engine::ResolveUserPlaces({});
        EXPECT_EQ(p.data, "/x/data/arrowguard");
        EXPECT_EQ(p.config, "/x/config/arrowguard");
        EXPECT_EQ(p.state, "/x/state/arrowguard");
        // A given directory wins even while all three XDG variables are set, and no "arrowguard"
        // is appended to it.
        engine::UserPlaces given = engine::ResolveUserPlaces("/saves");
        EXPECT_EQ(given.config, "/saves");
        EXPECT_EQ(given.state, "/saves");
    }
    // Unset, empty or relative XDG variables fall back to the defaults under HOME.
    test::ScopedEnv home("HOME", "/home/p"), data("XDG_DATA_HOME", ""), config("XDG_CONFIG_HOME", "relative/dir");
    // Each variable stands for one fallback case: data is empty, config is relative and state is
    // unset.
    unsetenv("XDG_STATE_HOME");
    engine::UserPlaces p = engine::ResolveUserPlaces({});
    EXPECT_EQ(p.data, "/home/p/.local/share/arrowguard");
    EXPECT_EQ(p.config, "/home/p/.config/arrowguard");
    EXPECT_EQ(p.state, "/home/p/.local/state/arrowguard");
}

TEST(UserPlacesTest, OlderFilesMoveOnceAndNeverOverwriteANewerOne) {
    fs::path dir = test::MakeTempDir("places");
    engine::UserPlaces p{dir / "data", dir / "config", dir / "state"};
    Write(p.data / "window.json", "{\"fullscreen\": true}");
    Write(p.data / "arrowguard.log", "an old run\n");
    Write(p.data / "prefs.sqlite", "saves stay");
    EXPECT_EQ(engine::MoveOlderFiles(p).size(), 2u);
    EXPECT_EQ(test::ReadText(p.config / "window.json"), "{\"fullscreen\": true}");
    EXPECT_EQ(test::ReadText(p.state / "arrowguard.log"), "an old run\n");
    EXPECT_FALSE(fs::exists(p.data / "window.json"));
    EXPECT_TRUE(fs::exists(p.data / "prefs.sqlite"));
    EXPECT_TRUE(engine::MoveOlderFiles(p).empty());  // once

    Write(p.data / "window.json", "{\"fullscreen\": false}");  // an older copy appears again
    // The result still has one entry although nothing was overwritten, so its size is not a count
    // of files moved.
    EXPECT_EQ(engine::MoveOlderFiles(p).size(), 1u);
    EXPECT_EQ(test::ReadText(p.config / "window.json"), "{\"fullscreen\": true}");
    EXPECT_EQ(test::ReadText(p.data / "window.json"), "{\"fullscreen\": false}");  // kept, not lost
}

TEST(UserPlacesTest, TheLogKeepsTheLastFiveRuns) {
    fs::path dir = test::MakeTempDir("logs");
    const fs::path log = dir / "arrowguard.log";
    for (int run = 1; run <= 8; ++run) {
        // Rotation comes before the write, as at the start of a run, and the first call finds no
        // log yet. After run 8 the log holds run 8, ".1" holds run 7 and ".5" holds run 3; runs 1
        // and 2 are gone.
        engine::RotateLog(log, 5);
        Write(log, "run " + std::to_string(run) + "\n");
    }
    EXPECT_EQ(test::ReadText(log), "run 8\n");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(test::ReadText(dir / ("arrowguard.log." + std::to_string(n))), "run " + std::to_string(8 - n) + "\n");
    EXPECT_FALSE(fs::exists(dir / "arrowguard.log.6"));
}

TEST(UserPlacesTest, AGameRunLogsWithTimesInTheStateDirAndMovesAnOlderWindowFile) {
    fs::path home = test::MakeTempDir("home");
    test::ScopedEnv h("HOME", home.string()), data("XDG_DATA_HOME", ""), config("XDG_CONFIG_HOME", ""),
        state("XDG_STATE_HOME", "");
    Write(home / ".local/share/arrowguard/window.json", "{\"fullscreen\": false}");
    // The first run moves the window file and logs that; the second rotates that log to ".1" and
    // finds nothing left to move.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(test::RunGame(home, {"--headless", "--frames", "3"}).status, 0) << test::ReadText(home / "err");
    EXPECT_EQ(test::ReadText(home / ".config/arrowguard/window.json"), "{\"fullscreen\": false}");
    EXPECT_FALSE(fs::exists(home / ".local/share/arrowguard/window.json"));
    const std::string log = test::ReadText(home / ".local/state/arrowguard/arrowguard.log");
    const std::string before = test::ReadText(home / ".local/state/arrowguard/arrowguard.log.1");
    EXPECT_NE(before.find("window.json moved to"), std::string::npos) << before;
    EXPECT_EQ(log.find("moved"), std::string::npos) << log;
    // Guards the substr calls below, which throw when they start past the end. The stamp takes 24
    // characters: "T" at index 10, "Z" at 23, then a space.
    ASSERT_GT(log.size(), 25u);
    EXPECT_EQ(log.substr(0, 2), "20");
    EXPECT_EQ(log.substr(10, 1), "T");
    EXPECT_EQ(log.substr(23, 2), "Z ");
    EXPECT_FALSE(fs::exists(home / ".local/share/arrowguard/arrowguard.log"));
}

}  // namespace
