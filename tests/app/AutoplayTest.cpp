// SPDX-License-Identifier: MIT
// The playtesting bot plays the real game with the pointer alone: it clears the first level from a
// fresh store, its recorded run replays to the same game, and it plays in a window.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Autoplay.h"
#include "game/battle/GameController.h"
#include "game/profile/ProtectedPrefs.h"
#include "support/GameProcess.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/Settings.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AutoplayTest, TheBotClearsTheFirstLevelFromAFreshStore) {
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    StartAutoplay(h.engine());
    h.LoadScene("main");
    h.Step();
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->currentLevel(), 0);
    ASSERT_TRUE(h.StepUntil([&] { return gc->gameState() != GameState::CREATING; }, 20)) << "START never pressed";
    EXPECT_GE(GameObject::FindGameObjectsWithTag("Obstracle").size(), 20u) << "the bot builds walls before it fights";
    EXPECT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WIN || gc->gameState() == GameState::GAMEOVER; }, 180));
    EXPECT_EQ(gc->gameState(), GameState::WIN);
}

// On every arena the bot's walls leave the zombies a way through (trees and rocks stand in its
// walls, not in its corridors) and the archer stays on the field, so the level comes to an end.
class AutoplayArenaTest : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayArenaTest, TheBotsLevelComesToAnEnd) {
    test::Harness h{{.seed = 1, .registerGameContent = true}};
    ProtectedPrefs::SetInt("activityplay", GetParam());
    StartAutoplay(h.engine());
    h.LoadScene("main");
    h.Step();
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WIN || gc->gameState() == GameState::GAMEOVER; }, 300));
}

// Stored level indices of a level on each arena: courtyard, orchard, causeway, ruins, crossroads,
// graveyard.
INSTANTIATE_TEST_SUITE_P(Arenas, AutoplayArenaTest, ::testing::Values(1, 8, 16, 32, 40, 48));

class AutoplayRunTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("autoplay");
    ~AutoplayRunTest() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

TEST_F(AutoplayRunTest, ARecordedBotRunReplaysToTheSameTrace) {
    ASSERT_EQ(test::RunGame(dir, {"--headless", "--autoplay", "--scene", "main", "--seed", "3", "--frames", "900",
                                  "--data-dir", Path("bot-save"), "--record", Path("bot.jsonl"), "--trace",
                                  Path("bot-trace.jsonl")})
                  .status,
              0);
    ASSERT_GT(Lines(dir / "bot.jsonl").size(), 20u) << "the bot's pointer is recorded";
    ASSERT_EQ(test::RunGame(dir, {"--headless", "--replay", Path("bot.jsonl"), "--data-dir", Path("replay-save"),
                                  "--trace", Path("replay-trace.jsonl")})
                  .status,
              0);
    EXPECT_EQ(Lines(dir / "replay-trace.jsonl"), Lines(dir / "bot-trace.jsonl"));
}

// An hour of a campaign from a fresh data dir: the bot shops between levels as it goes.
TEST_F(AutoplayRunTest, AnHourOfCampaignLeavesPowerupsUpgraded) {
    ASSERT_EQ(test::RunGame(dir, {"--headless", "--autoplay", "--seed", "1", "--frames", "108000", "--data-dir",
                                  Path("campaign")})
                  .status,
              0);
    test::Harness save{{.dataDir = dir / "campaign"}};
    int upgraded = 0;
    for (const char* key : {"ibfactor", "fbfactor", "bfactor", "hfactor", "efactor", "ffactor"})
        if (ProtectedPrefs::GetFloat(key, 1) > 1.0f) ++upgraded;
    EXPECT_GE(upgraded, 2);
}

// With --await-web a headless campaign hears a slow world-time service before its bot leaves the
// menu, so the first day's reward is taken in every run, however long the answer takes.
TEST_F(AutoplayRunTest, WithAwaitWebTheCampaignTakesTheRewardOfASlowService) {
    test::ScopedEnv zone{"TZ", "Europe/London"};
    test::ScopedEnv culture{"LC_ALL", "C.UTF-8"};
    test::LocalHttpServer server{{.body = test::WorldTimeAnswer("2026-12-23T10:15:00+00:00"), .delayMs = 1500}};
    const fs::path settings = test::WriteSettings(dir, {{"/worldTime/url", "\"" + server.Url() + "\""}});
    ASSERT_EQ(test::RunGame(dir, {"--headless", "--autoplay", "--await-web", "--seed", "1", "--frames", "400",
                                  "--settings", settings.string(), "--data-dir", Path("campaign")})
                  .status,
              0);
    test::Harness save{{.dataDir = dir / "campaign"}};
    EXPECT_EQ(ProtectedPrefs::GetInt("activity", 0), 1);
}

TEST_F(AutoplayRunTest, TheBotPlaysTenSecondsInAWindow) {
    const std::string shot = Path("bot.png");
    // A window's GL driver leaves blocks of its own behind; the leak checker looks away from them.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    test::ProcessResult r = test::RunGame(dir, {"--autoplay", "--scene", "main", "--seed", "1", "--frames", "450",
                                                "--data-dir", Path("save"), "--screenshot", shot});
    unsetenv("SDL_VIDEODRIVER");
    if (r.status != 0 && r.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(fs::file_size(shot), 10000u);
}

}  // namespace
