// SPDX-License-Identifier: MIT
// The web client against a local server of the test's own: answers arrive on the main loop in a later
// frame, every failure is an error and none makes a frame wait, the size limit, and the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/http/HttpSystem.h"
#include "platform/data.h"
#include "platform/http.h"
#include "support/Harness.h"
#include "support/LoadedLibraries.h"
#include "support/LocalHttpServer.h"
#include "support/Settings.h"

namespace {

using namespace std::chrono_literals;
using test::HttpReply;

bool StepUntilDone(test::Harness& h, const std::shared_ptr<const WebRequest>& r, float realSeconds = 5) {
    return h.StepUntilReal([&] { return r->isDone(); }, realSeconds);
}

int TraceCount(test::Harness& h, std::string_view text) {
    int n = 0;
    for (auto& line : h.TraceLines()) n += line.find(text) != std::string::npos;
    return n;
}

TEST(HttpTest, AnswerArrivesOnTheMainLoopInALaterFrameAndIsTraced) {
    test::LocalHttpServer server({.body = test::WorldTimeAnswer("2026-12-23T18:35:24.123+00:00")});
    test::Harness h;
    auto r = Http::Get(server.Url());
    std::this_thread::sleep_for(200ms);  // the answer is long there; it still waits for the loop
    EXPECT_FALSE(r->isDone());
    h.Step();
    ASSERT_TRUE(StepUntilDone(h, r));
    EXPECT_FALSE(r->isError()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), test::WorldTimeAnswer("2026-12-23T18:35:24.123+00:00"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /api/timezone/Europe/London HTTP/1.1");
    EXPECT_EQ(TraceCount(h, "\"event\":\"http\""), 1);
    EXPECT_EQ(TraceCount(h, "\"status\":200"), 1);
    EXPECT_EQ(engine::HttpSystem::Find()->pending(), 0u);
}

std::size_t ThreadCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A run that ends with its first frame starts no thread for the web; a request made by then is
// sent once that frame is out.
TEST(HttpTest, NoThreadStartsForTheWebBeforeTheFirstFrameIsOut) {
    test::LocalHttpServer server({.body = "x"});
    const std::size_t before = ThreadCount();
    test::Harness h;
    auto r = Http::Get(server.Url());
    h.Step();
    EXPECT_EQ(ThreadCount(), before);
    ASSERT_TRUE(StepUntilDone(h, r));
    EXPECT_FALSE(r->isError()) << r->error();
    EXPECT_EQ(ThreadCount(), before + 1);
}

// Loading it costs a worker some ten milliseconds of a core the frames may share.
TEST(HttpTest, TheWebClientLoadsForTheFirstRequestAndNotBefore) {
    if (test::LibraryLoaded("libcurl")) GTEST_SKIP() << "an earlier test in this process loaded it";
    test::LocalHttpServer server({.body = "x"});
    test::Harness h;
    h.Step(30);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(test::LibraryLoaded("libcurl"));
    auto r = Http::Get(server.Url());
    ASSERT_TRUE(StepUntilDone(h, r));
    EXPECT_FALSE(r->isError()) << r->error();
    EXPECT_TRUE(test::LibraryLoaded("libcurl"));
}

TEST(HttpTest, AnAddressThatIsNotHttpIsRefusedWithoutATransfer) {
    test::LocalHttpServer server({.body = "x"});
    test::Harness h;
    auto r = Http::Get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/");
    EXPECT_FALSE(r->isDone());
    h.Step();
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isError());
    EXPECT_NE(r->error().find("http://"), std::string::npos);
    EXPECT_TRUE(server.Requests().empty());
}

struct FailureCase {
    const char* name;
    HttpReply reply;
    bool closedPort;
    int status;
    const char* errorPart;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailureTest, IsAnErrorOnTheMainLoop) {
    const FailureCase& c = GetParam();
    test::LocalHttpServer server(c.reply);
    test::Harness h;
    std::string url = c.closedPort ? "http://127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()) + "/"
                                   : server.Url();
    auto r = Http::Get(url, 1500);
    ASSERT_TRUE(StepUntilDone(h, r, 10));
    EXPECT_TRUE(r->isError());
    EXPECT_EQ(r->status(), c.status);
    EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    EXPECT_EQ(TraceCount(h, "\"error\":"), 1);
    EXPECT_TRUE(h.LogContains("http: GET " + url + " failed"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailureTest,
    testing::Values(
        FailureCase{"NothingListens", {}, true, 0, "onnect"},
        FailureCase{"ServerError", {.status = 500, .body = "{}"}, false, 500, "HTTP status 500"},
        FailureCase{"NotFound", {.status = 404}, false, 404, "HTTP status 404"},
        FailureCase{"Silent", {.mode = HttpReply::Mode::Silent}, false, 0, "imed out"},
        FailureCase{"HugeAnnounced", {.mode = HttpReply::Mode::Huge}, false, 200, "larger than 64 KiB"},
        FailureCase{"HugeUnannounced", {.mode = HttpReply::Mode::Huge, .announceLength = false}, false, 200,
                    "larger than 64 KiB"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HttpTest, SixtyFourKibibytesAreReadOneByteMoreIsAnError) {
    test::LocalHttpServer server({.body = std::string(Http::kMaxAnswerBytes, 'a')});
    test::Harness h;
    auto fits = Http::Get(server.Url());
    ASSERT_TRUE(StepUntilDone(h, fits));
    EXPECT_FALSE(fits->isError()) << fits->error();
    EXPECT_EQ(fits->text().size(), Http::kMaxAnswerBytes);
    server.SetReply({.body = std::string(Http::kMaxAnswerBytes + 1, 'a')});
    auto over = Http::Get(server.Url());
    ASSERT_TRUE(StepUntilDone(h, over));
    EXPECT_TRUE(over->isError());
    EXPECT_TRUE(over->text().empty());
}

TEST(HttpTest, HugeAnswerIsAbandonedEarly) {
    test::LocalHttpServer server({.mode = HttpReply::Mode::Huge, .announceLength = false});
    test::Harness h;
    auto r = Http::Get(server.Url());
    ASSERT_TRUE(StepUntilDone(h, r));
    EXPECT_TRUE(r->isError());
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(server.hugeBytesSent(), std::size_t{4} * 1024 * 1024);  // of the 10 MB
}

TEST(HttpTest, FramesGoOnWhileTheServerIsSilentAndTheEngineStopsWithoutWaitingForIt) {
    test::LocalHttpServer server({.mode = HttpReply::Mode::Silent});
    auto start = std::chrono::steady_clock::now();
    {
        test::Harness h;
        auto r = Http::Get(server.Url(), 30'000);
        h.Step(90);  // three seconds of game: had a frame waited for the transfer, it would be over
        EXPECT_FALSE(r->isDone());
        EXPECT_EQ(engine::HttpSystem::Find()->pending(), 1u);
    }
    // A hang check, not a speed figure: the 30 s transfer is abandoned with the engine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

struct AwaitCase {
    const char* name;
    HttpReply reply;
    bool error;
};

void PrintTo(const AwaitCase& c, std::ostream* os) { *os << c.name; }

class HttpAwaitTest : public testing::TestWithParam<AwaitCase> {};

// Runs that must repeat exactly: the outcome of a request sent after a frame comes in the next frame,
// however long the transfer takes in wall-clock time (here up to its own 400 ms timeout).
TEST_P(HttpAwaitTest, TheOutcomeComesInTheNextFrame) {
    test::LocalHttpServer server(GetParam().reply);
    test::Harness h{{.awaitWeb = true}};
    h.Step(2);  // the web client starts after the first frames
    auto r = Http::Get(server.Url(), 400);
    EXPECT_FALSE(r->isDone());
    h.Step();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->isError(), GetParam().error) << r->error();
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, HttpAwaitTest,
    testing::Values(AwaitCase{"Answer", {.body = test::WorldTimeAnswer("2026-12-23T18:35:24+00:00")}, false},
                    AwaitCase{"SilentUntilItsTimeout", {.mode = HttpReply::Mode::Silent}, true}),
    [](const testing::TestParamInfo<AwaitCase>& c) { return std::string(c.param.name); });

struct LibraryCase {
    const char* name;
    const char* library;
    const char* why;
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

class HttpWithoutLibraryTest : public testing::TestWithParam<LibraryCase> {};

// libcurl is opened at the first request: where it cannot be, each request fails saying why, through
// the same path as a failed transfer, and the loop and later requests go on.
TEST_P(HttpWithoutLibraryTest, EveryRequestFailsSayingWhyAndTheLoopGoesOn) {
    const LibraryCase& c = GetParam();
    test::LocalHttpServer server({.body = "x"});
    test::Harness h({.installSystems = false});
    h.engine().AddSystem(std::make_unique<engine::HttpSystem>(h.engine(), c.library));
    const std::string expected = std::string(c.library) + " cannot be loaded: ";
    auto first = Http::Get(server.Url(), 1500);
    auto second = Http::Get(server.Url(), 1500);
    ASSERT_TRUE(StepUntilDone(h, second));
    h.Step(30);
    auto third = Http::Get(server.Url(), 1500);
    ASSERT_TRUE(StepUntilDone(h, third));
    for (const auto& r : {first, second, third}) {
        ASSERT_TRUE(r->isDone());
        EXPECT_TRUE(r->isError());
        EXPECT_EQ(r->status(), 0);
        EXPECT_EQ(r->error().rfind(expected, 0), 0u) << r->error();
        EXPECT_NE(r->error().find(c.why), std::string::npos) << r->error();
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(TraceCount(h, "\"error\":"), 3);
    EXPECT_TRUE(h.LogContains("http: GET " + server.Url() + " failed: " + expected));
    EXPECT_EQ(engine::HttpSystem::Find()->pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpWithoutLibraryTest,
    testing::Values(LibraryCase{"Absent", "libarrowguard-absent.so.4", "cannot open shared object file"},
                    LibraryCase{"NotTheWebClient", "libm.so.6", "undefined symbol: curl_"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HttpTest, WorldTimeSettingsAreCheckedAtStart) {
    auto dir = test::MakeTempDir("http-settings");
    {
        test::Harness h({.settingsFile = test::WriteSettings(dir, {{"/worldTime/timeoutMs", std::nullopt}})});
        EXPECT_EQ(Http::WorldTime().timeoutMs, Http::kDefaultTimeoutMs);
        EXPECT_EQ(Http::WorldTime().url, test::kLocalWorldTimeUrl);
    }
    // Players' copies ask the real service over TLS; tests never do.
    DataNode shipped = DataNode::LoadFile(std::filesystem::path(ARROWGUARD_CONTENT_DIR) / "settings.json");
    EXPECT_EQ(shipped["worldTime"].String("url").rfind("https://", 0), 0u);
    struct Bad {
        std::string pointer, value, message;
    };
    for (const Bad& b : {Bad{"/worldTime/url", "\"file:///etc/passwd\"", "worldTime.url"},
                         Bad{"/worldTime/timeoutMs", "0", "worldTime.timeoutMs"},
                         Bad{"/worldTime/timeoutMs", "\"soon\"", "worldTime.timeoutMs"}}) {
        auto file = test::WriteSettings(dir, {{b.pointer, b.value}});
        try {
            test::Harness h({.settingsFile = file});
            ADD_FAILURE() << b.pointer << " = " << b.value << " was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
