// SPDX-License-Identifier: MIT
// Library chatter goes to the log while a library starts; the window and the sound device start on
// threads of their own, side by side, and the terminal must come back whichever ends first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/StderrToLog.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Say(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

class StderrToLogTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("stderr");
    fs::path terminal = dir / "terminal";
    fs::path log = dir / "log";
    int saved = -1;

    void SetUp() override {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        FILE* t = std::fopen(terminal.c_str(), "w");
        ASSERT_NE(t, nullptr);
        dup2(fileno(t), STDERR_FILENO);
        std::fclose(t);
    }
    void TearDown() override {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        fs::remove_all(dir);
    }
};

TEST_F(StderrToLogTest, OverlappingDiversionsGiveTheTerminalBackAndTheGamesLinesStayOnIt) {
    auto first = std::make_unique<engine::StderrToLog>(log);
    Say("driver one\n");
    auto second = std::make_unique<engine::StderrToLog>(log);
    Say("driver two\n");
    engine::StderrToLog::Print("game line while diverted");
    first.reset();  // the one that diverted first ends first
    Say("driver two again\n");
    second.reset();
    Say("after\n");
    engine::StderrToLog::Print("game line after");

    EXPECT_EQ(Read(log), "driver one\ndriver two\ndriver two again\n");
    EXPECT_EQ(Read(terminal), "game line while diverted\nafter\ngame line after\n");
}

}  // namespace
