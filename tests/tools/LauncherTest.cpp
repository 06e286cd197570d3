// SPDX-License-Identifier: MIT
// The game's command line, run as a program: every bad flag or path is refused before the run with one
// line, and output that cannot be written fails the run instead of passing in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "support/GameProcess.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Runs the game program with good and bad arguments and checks its exit status and error output.
// The fixture gives each test its own folder, and Headless puts the flags of a two-frame run
// before the test's own. The tests expect status 2 for refused input, 1 for output that could not
// be written and 0 for a good run. The help test stands apart: it reads the program's help through
// a pipe and compares it with the parser called directly.
int Lines(const std::string& text) {
    // Counts line ends, so an expected 1 also requires that the message ends with a line break.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class LauncherTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("launcher");
    ~LauncherTest() override { fs::remove_all(dir); }

    test::ProcessResult Game(const std::vector<std::string>& args) { return test::RunGame(dir, args); }
    std::vector<std::string> Headless(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--frames", "2", "--data-dir", (dir / "save").string()});
        return args;
    }
};

TEST_F(LauncherTest, BadFlagsAndPathsAreRefusedBeforeTheRunWithOneLine) {
    // Not created here, so it serves both as a missing folder and as the missing parent of a
    // screenshot.
    const std::string missing = (dir / "no-such-folder").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames", "2", "--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--headless", "--trace", "--frames", "2"}, "--trace needs a value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--content-dir", missing}, "--content-dir " + missing + ": no such folder"},
        {{"--headless", "--frames", "2", "--screenshot", dir.string()}, ": is a folder"},
        {{"--headless", "--frames", "2", "--screenshot", missing + "/shot.png"}, ": no folder " + missing},
        {{"--frames", std::string(100000, '9') + "x"}, "--frames needs a positive integer"},
    };
    for (const Case& c : cases) {
        test::ProcessResult r = Game(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(Lines(r.err), 1) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 200);
        // The bad number of 100001 characters must not come back in full in the message.
        EXPECT_LT(r.err.size(), 500u) << c.says;
    }
    // Would show that the first case took the flag after --data-dir as the folder's name.
    EXPECT_FALSE(fs::exists(dir / "--headless"));
    EXPECT_FALSE(fs::exists(dir / "save"));  // nothing was started
}

TEST_F(LauncherTest, OutputThatCannotBeWrittenFailsTheRun) {
    // On Linux /dev/full opens normally and fails each write for lack of space, so the error
    // appears only once output is written.
    test::ProcessResult trace = Game(Headless({"--trace", "/dev/full"}));
    EXPECT_EQ(trace.status, 1);
    // Compares from the last "arrowguard: " on, leaving room for other output before it. If there
    // is none, rfind gives npos and substr throws, which also fails the test.
    EXPECT_EQ(trace.err.substr(trace.err.rfind("arrowguard: ")),
              "arrowguard: /dev/full: the trace cannot be written: No space left on device\n");
    test::ProcessResult replay = Game(Headless({"--record", "/dev/full"}));
    EXPECT_EQ(replay.status, 1);
    EXPECT_EQ(replay.err.substr(replay.err.rfind("arrowguard: ")),
              "arrowguard: /dev/full: the replay cannot be written: No space left on device\n");
    test::ProcessResult shot = Game(Headless({"--screenshot", (dir / "shot.png").string()}));  // nothing drawn headless
    EXPECT_EQ(shot.status, 1);
    EXPECT_NE(shot.err.find("arrowguard: " + (dir / "shot.png").string() + ": the screenshot cannot be written"),
              std::string::npos)
        << shot.err;
}

TEST_F(LauncherTest, TheContentFolderCanBeChosenAndAHugeNameIsRefusedInOneShortLine) {
    // A good run with the same flag comes first, so that the refusal below can be put down to the
    // edited file.
    EXPECT_EQ(Game(Headless({"--content-dir", ARROWGUARD_CONTENT_DIR})).status, 0);
    fs::path content = test::ContentCopy(dir, "levels.json", [](std::string& text) {
        nlohmann::json j = nlohmann::json::parse(text);
        j["levels"][0]["arena"] = std::string(100'000, 'q');
        text = j.dump();
    });
    test::ProcessResult r = Game(Headless({"--content-dir", content.string()}));
    EXPECT_EQ(r.status, 2);
    // rfind from position 0 can match only at the start of the text. The expected text stops
    // before the limit, so the test does not fix that number.
    EXPECT_EQ(r.err.rfind("arrowguard: levels.json: levels[0].arena: a text of 100000 bytes (at most", 0), 0u)
        << r.err.substr(0, 200);
    EXPECT_EQ(Lines(r.err), 1);
    EXPECT_LT(r.err.size(), 500u);
}

}  // namespace

namespace {

// A value each flag that takes one accepts.
std::string SampleValue(const std::string& flag) {
    if (flag == "--scene") return "main";
    if (flag == "--clock") return "2026-12-24T09:30";
    if (flag == "--frames" || flag == "--seed") return "3";
    // Fits flags that take a path or free text. A flag whose value the parser checks needs its own
    // line above, or the help test fails on it.
    return "some-file";
}

TEST(LauncherHelpTest, TheHelpListsEveryFlagTheParserTakesAndTheControls) {
    std::string out;
    // popen hands the command to a shell; the single quotes keep a path with spaces in one piece.
    FILE* pipe = popen(("'" + (fs::path(ARROWGUARD_BIN_DIR) / "arrowguard").string() + "' --help").c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the program and returns its wait status; 0 means a normal exit with status
    // 0.
    ASSERT_EQ(pclose(pipe), 0);
    const std::vector<std::string> flags = FlagNames();
    // Without a lower bound, an empty list would let the loop below pass with nothing checked.
    EXPECT_GE(flags.size(), 16u);
    for (const std::string& flag : flags) {
        SCOPED_TRACE(flag);
        // The spaces around the flag keep it from matching inside a longer flag name.
        EXPECT_NE(out.find("  " + flag + " "), std::string::npos) << out;
        std::vector<std::string> args{flag};
        if (FlagTakesValue(flag)) args.push_back(SampleValue(flag));
        EXPECT_EQ(ParseCommandLine(args).error, "");
    }
    for (const char* control : {"Escape", "F11", "Alt+Enter", "left stick", "South"})
        EXPECT_NE(out.find(control), std::string::npos) << control;
}

}  // namespace
