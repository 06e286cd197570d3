// SPDX-License-Identifier: MIT
// The analytics and social services: lines written at once, appended across runs, traced; the social
// initialisation completing on the main loop.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/analytics.h"
#include "platform/social.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Checks the analytics event file and the start of the social service. Events parses
// analytics.jsonl line by line, so a line that is not valid JSON throws and fails the test, while
// a missing file gives an empty list. The analytics test runs two harnesses in turn on one data
// directory and compares the file with what was reported; the social test steps frames and reads
// the harness's log and trace.
std::vector<nlohmann::json> Events(const fs::path& dir) {
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsTest, EventsAreJsonLinesInTheFileAsSoonAsTheyAreReported) {
    auto dir = test::MakeTempDir("analytics");
    {
        test::Harness h({.dataDir = dir});
        EXPECT_FALSE(Analytics::IsInitialized());
        Analytics::Initialize();
        EXPECT_TRUE(Analytics::IsInitialized());
        Analytics::ProgressionEvent(ProgressionStatus::Start, "level 1");
        auto events = Events(dir);  // read while the game still runs
        // Initialize writes a line of its own ahead of the progression event.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["event"], "initialize");
        EXPECT_EQ(events[1]["event"], "progression");
        EXPECT_EQ(events[1]["status"], "start");
        EXPECT_EQ(events[1]["progression"], "level 1");
        // Without a score argument the key is left out, not written as 0.
        EXPECT_FALSE(events[1].contains("score"));
        EXPECT_TRUE(std::regex_match(events[1]["time"].get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
        h.Step();
        Analytics::ProgressionEvent(ProgressionStatus::Complete, "level 1", 120);
        Analytics::ProgressionEvent(ProgressionStatus::Fail, "level \"2\"", -3);
        int traced = 0;
        // Start, complete and fail make three; the initialize event is not traced under this name.
        for (auto& line : h.TraceLines())
            traced += line.find("\"analyticsProgression\"") != std::string::npos;
        EXPECT_EQ(traced, 3);
    }
    {
        test::Harness h({.dataDir = dir});  // a later run appends
        Analytics::ProgressionEvent(ProgressionStatus::Start, "level 2");
    }
    auto events = Events(dir);
    // Two lines before the step, two after it and one from the second run, which never calls
    // Initialize.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2]["status"], "complete");
    EXPECT_EQ(events[2]["score"], 120);
    EXPECT_EQ(events[2]["frame"], 1);
    EXPECT_EQ(events[3]["status"], "fail");
    EXPECT_EQ(events[3]["progression"], "level \"2\"");
    EXPECT_EQ(events[3]["score"], -3);
    EXPECT_EQ(events[4]["progression"], "level 2");
    fs::remove_all(dir);
}

TEST(SocialTest, InitialisationCompletesOnTheMainLoopAndIsRecorded) {
    test::Harness h;
    int completions = 0;
    Social::Init([&] {
        ++completions;
        // Called from inside the completion, so its trace event must come after the one for
        // completion.
        Social::ActivateApp();
    });
    EXPECT_FALSE(Social::IsInitialized());
    EXPECT_EQ(completions, 0);
    h.Step();
    EXPECT_TRUE(Social::IsInitialized());
    EXPECT_EQ(completions, 1);
    h.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(h.LogContains("social: initialised"));
    EXPECT_TRUE(h.LogContains("social: app activated"));
    std::vector<std::string> events;
    // The closing quote in each name matters: without it "socialInit would also match the
    // socialInitComplete lines and add false entries.
    for (auto& line : h.TraceLines())
        for (const char* e : {"\"socialInit\"", "\"socialInitComplete\"", "\"socialActivateApp\""})
            if (line.find(e) != std::string::npos) events.push_back(e);
    EXPECT_EQ(events, (std::vector<std::string>{"\"socialInit\"", "\"socialInitComplete\"",
                                                "\"socialActivateApp\""}));
}

}  // namespace
