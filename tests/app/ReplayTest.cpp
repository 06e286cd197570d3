// SPDX-License-Identifier: MIT
// Recording and replaying runs: the same seed and the same input give the same game, line for line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "engine/replay/ReplayFile.h"
#include "game/battle/GameController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Plays battles and hand-written input files, in this process through the harness or by running
// the game program, and compares what comes out: traces, end state, recorded files, exit status
// and error text. A replay file is a header line with seed, scene and level, then lines of input
// with rising frame numbers. Runs of the program go through a shell command, and their results are
// read back from files in the test's own directory. Harness runs are compared through values
// copied out of the scene.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file that cannot be opened gives an empty list, just as an empty file does, so a missing file
// shows up only in the checks on the lines.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The temporary stream closes at the end of the statement, so the file is complete before a game
// is started on it. Text already in the file is replaced.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Quotes one word for the shell. Nothing can be escaped inside single quotes, so a quote in the
// word closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct RunResult {
    int status = -1;
    std::string err;
};

// The game itself, headless, in its own data dir under `dir`.
RunResult RunGame(const fs::path& dir, const std::vector<std::string>& args, const std::string& save = "save",
                  bool windowed = false) {
    // The assignment in front of the program name sets the video driver for this one command, not
    // for the test process.
    std::string command = windowed ? "SDL_VIDEODRIVER=offscreen " : "";
    command += Quote((fs::path(ARROWGUARD_BIN_DIR) / "arrowguard").string()) + (windowed ? "" : " --headless");
    // Runs with the same `save` name share a data dir. A test that needs one no earlier run has
    // touched passes another name, such as "fresh".
    command += " --data-dir " + Quote((dir / save).string()) + " --settings " + Quote(test::OfflineSettings().string());
    for (const auto& a : args) command += " " + Quote(a);
    // The next run in the same `dir` overwrites the error file, so its text is read into the
    // result right after the program ends.
    command += " >/dev/null 2>" + Quote((dir / "err").string()) + " </dev/null";
    int raw = std::system(command.c_str());
    // -1 means the shell did not exit normally. Exit statuses run from 0 to 255, so the two cannot
    // be confused.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir / "err")};
}

// True when a single line holds all the parts, in whatever order; parts spread over two lines do
// not match.
bool HasLine(const std::vector<std::string>& lines, std::initializer_list<std::string_view> parts) {
    for (const auto& line : lines) {
        bool all = true;
        for (auto p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// What a finished battle run shows, beyond its trace.
struct BattleEnd {
    std::vector<std::string> trace;
    Vector3 archer{0.0f};
    int blocks = 0;
    GameState state = GameState::CREATING;
    double time = 0;
};

// Needs the battle scene loaded, since the controller and the object tagged Player are used
// without a check. The results are plain values, so they can still be compared after the harness
// is gone.
BattleEnd EndOf(test::Harness& h) {
    auto* gc = test::Harness::FindComponent<GameController>();
    BattleEnd end;
    end.trace = h.TraceLines();
    end.archer = GameObject::FindWithTag("Player")->transform()->position();
    for (Transform* t : gc->Current().buildArea->children())
        end.blocks += t->gameObject()->CompareTag("Obstracle") && !t->gameObject()->destroyed();
    end.state = gc->gameState();
    end.time = h.engine().time();
    return end;
}

Vector2 CenterOf(std::string_view name) {
    return test::Harness::Find(name)->GetComponent<RectTransform>()->screenRect().center();
}

// Projects through the main camera as it stands at the time of the call and drops the depth. A
// point worked out while the camera still moves would miss its target later.
Vector2 ScreenOf(Vector3 world) {
    Vector3 s = test::Harness::FindComponent<GameController>()->sceneData().mainCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// A short battle played by script: a build slot, three painted blocks, START, a joystick drag, then
// a game controller's stick and a button.
void PlayScriptedBattle(test::Harness& h) {
    // Stored before the scene loads, so that the battle comes up at level 5, the level expected in
    // the recorded header.
    ProtectedPrefs::SetInt("activityplay", 5);
    h.LoadScene("main");
    h.StepSeconds(3);  // the camera settles on the map view
    h.Click(CenterOf("Slot2"));
    // One press at x = 3, held while it moves over x = 5 and x = 7, paints the three blocks that
    // the recording test counts.
    h.Press(ScreenOf({3.0f, 0, 3.0f}));
    h.Step(3);
    for (float x : {5.0f, 7.0f}) h.MoveTo(ScreenOf({x, 0, 3.0f}));
    h.Release(ScreenOf({7.0f, 0, 3.0f}));
    h.Click(CenterOf("StartButton"));
    h.StepSeconds(1);
    Vector2 stick{170.3f, 260.7f};
    h.Press(stick);
    // Eight moves of (9.1, 4.3) end at an offset of (72.8, 34.4), the same offset the release
    // uses, so the pointer lets go where the last move left it.
    for (int i = 1; i <= 8; ++i) h.MoveTo(stick + Vector2(9.1f * static_cast<float>(i), 4.3f * static_cast<float>(i)));
    h.Step(20);
    h.Release(stick + Vector2(72.8f, 34.4f));
    h.Stick({0.61f, -0.27f});
    h.Step(15);
    h.PadPress(PadButton::North);
    h.Stick({0.0f, 0.0f});
    h.StepSeconds(2);
}

class ReplayTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each has its own directory. It is removed
    // after the test body has ended, when harnesses local to the body are already destroyed.
    fs::path dir = test::MakeTempDir("replay");
    ~ReplayTest() override { fs::remove_all(dir); }
};

TEST_F(ReplayTest, ARecordedBattleReplaysToTheSameTraceAndState) {
    const fs::path recorded = dir / "battle.jsonl", again = dir / "again.jsonl";
    BattleEnd first;
    {
        // The enclosing block destroys this harness before its recording is read and before the
        // second harness is built. The fixed clock lets the header be compared as a whole line.
        test::Harness h{{.seed = 1234, .registerGameContent = true, .recordFile = recorded,
                          .clock = DateTime::FromParts(2026, 12, 23, 18, 0)}};
        PlayScriptedBattle(h);
        first = EndOf(h);
    }
    // These checks prove that the battle really took place. A run in which no block, click, stick
    // or button had any effect could also replay to the same trace and would show nothing.
    ASSERT_EQ(first.blocks, 3);
    ASSERT_NE(first.state, GameState::CREATING);
    ASSERT_TRUE(HasLine(first.trace, {"\"click\"", "StartButton"}));
    ASSERT_TRUE(HasLine(ReadLines(recorded), {"\"stick\":[0.61,-0.27]"}));
    ASSERT_TRUE(HasLine(ReadLines(recorded), {"\"pad\":[\"North\"]"}));
    ASSERT_NE(first.archer, Vector3(0.0f));
    // front() needs at least one line; the assertions on the same file above have already ended
    // the test if it was empty.
    EXPECT_EQ(ReadLines(recorded).front(),
              R"({"version":1,"seed":1234,"scene":"main","level":5,"clock":"2026-12-23T18:00:00.000"})");

    {
        // No seed, level or clock is given here: the replay has to take them from the header of
        // the file.
        test::Harness r{{.replayFile = recorded, .recordFile = again}};
        r.PlayReplay();
        BattleEnd second = EndOf(r);
        EXPECT_EQ(second.trace, first.trace);
        // Position and time are compared exactly, without a tolerance, because a replay has to
        // repeat the same calculation and not just come close.
        EXPECT_EQ(second.archer, first.archer);
        EXPECT_EQ(second.blocks, first.blocks);
        EXPECT_EQ(second.state, first.state);
        EXPECT_EQ(second.time, first.time);
    }
    EXPECT_EQ(ReadText(again), ReadText(recorded)) << "recording a replayed run writes the same file";
}

// START sits at the bottom right of the build view.
constexpr const char* kTapStart =
    "{\"version\":1,\"seed\":7,\"scene\":\"main\",\"level\":5}\n"
    "{\"frame\":40,\"dt\":0.033333335,\"pointer\":[0.72,0.93],\"back\":false}\n"
    "{\"frame\":41,\"dt\":0.033333335,\"pointer\":null,\"back\":false}\n";

TEST_F(ReplayTest, AHandWrittenReplayTappingStartStartsTheFight) {
    WriteText(dir / "start.jsonl", kTapStart);
    RunResult run = RunGame(dir, {"--scene", "main", "--replay", (dir / "start.jsonl").string(), "--frames", "300",
                                  "--trace", (dir / "trace.jsonl").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    auto trace = ReadLines(dir / "trace.jsonl");
    // The pointer is down in frame 40 and gone in frame 41, so the click is traced at 41, where
    // the release happens.
    EXPECT_TRUE(HasLine(trace, {"\"frame\":41,", "\"click\"", "StartButton"}));
    EXPECT_TRUE(HasLine(trace, {"\"anim.param\"", "\"State\"", "\"value\":1"}));
    // The input ends at frame 41, but --frames carries the run on. Frame 300 is still run and 301
    // is not.
    EXPECT_TRUE(HasLine(trace, {"\"frame\":300,"}));
    EXPECT_FALSE(HasLine(trace, {"\"frame\":301,"}));
}

TEST_F(ReplayTest, TheHarnessPlaysAReplayFromTheTree) {
    test::Harness h{{.replayFile = test::TreeReplay("tap-start.jsonl")}};
    auto* gc = test::Harness::FindComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    // After 39 frames the battle is still being built. PlayReplay goes on from there, not from the
    // start, and stops at frame 41.
    h.Step(39);
    EXPECT_EQ(gc->currentLevel(), 5);
    EXPECT_EQ(gc->gameState(), GameState::CREATING);
    h.PlayReplay();
    EXPECT_EQ(h.engine().frame(), 41);
    EXPECT_EQ(gc->gameState(), GameState::COUNTING);
}

TEST_F(ReplayTest, TheBackKeyOfAReplayLeavesTheBuildViewForTheMenu) {
    WriteText(dir / "back.jsonl", "{\"version\":1,\"seed\":2,\"scene\":\"main\",\"level\":3}\n"
                                  "{\"frame\":20,\"dt\":0.033333335,\"pointer\":null,\"back\":true}\n"
                                  "{\"frame\":21,\"dt\":0.033333335,\"pointer\":null,\"back\":false}\n");
    test::Harness h{{.replayFile = dir / "back.jsonl"}};
    // Frame 19 is the last one before the back key goes down in frame 20, so the battle scene must
    // still be active here.
    h.Step(19);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    h.PlayReplay();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
}

TEST_F(ReplayTest, AReplayEndsWithItsInputUnlessFramesGoOnWithoutInput) {
    const fs::path tap = dir / "start.jsonl", once = dir / "once.jsonl", longer = dir / "longer.jsonl";
    WriteText(tap, kTapStart);
    ASSERT_EQ(RunGame(dir, {"--replay", tap.string(), "--record", once.string()}).status, 0);
    auto lines = ReadLines(once);
    ASSERT_EQ(lines.size(), 4u);  // header, frame 1, the tap, the release at the last line's frame
    EXPECT_EQ(lines[3], R"({"frame":41,"dt":0.033333335,"pointer":null,"back":false})");
    EXPECT_EQ(lines[2], R"({"frame":40,"dt":0.033333335,"pointer":[0.72,0.93],"back":false})");

    // Held at the end: the run goes on released until --frames ends it.
    WriteText(tap, "{\"version\":1,\"seed\":3,\"scene\":\"menu\",\"level\":null}\n"
                   "{\"frame\":5,\"dt\":0.05,\"pointer\":[0.5,0.5],\"back\":false}\n");
    ASSERT_EQ(RunGame(dir, {"--replay", tap.string(), "--record", longer.string(), "--frames", "20", "--clock",
                           "2026-12-23T18:00"}, "fresh").status, 0);
    lines = ReadLines(longer);
    // The header, frame 1, the press at 5, the release at 6 and the final frame 20. Frames 7 to 19
    // change nothing and get no line; frame 20 gets one so that a replay of this file ends at the
    // same frame.
    ASSERT_EQ(lines.size(), 5u);
    // Seed and scene come from the replay, the clock from the command line, written out in full:
    // 18:00 becomes 18:00:00.000.
    EXPECT_EQ(lines[0], R"({"version":1,"seed":3,"scene":"menu","level":null,"clock":"2026-12-23T18:00:00.000"})");
    EXPECT_EQ(lines[2], R"({"frame":5,"dt":0.05,"pointer":[0.5,0.5],"back":false})");
    EXPECT_EQ(lines[3], R"({"frame":6,"dt":0.05,"pointer":null,"back":false})");
    EXPECT_EQ(lines[4], R"({"frame":20,"dt":0.05,"pointer":null,"back":false})");
}

TEST_F(ReplayTest, AWindowedRunReplaysHeadlessToTheSameTrace) {
    const fs::path recorded = dir / "window.jsonl";
    RunResult window = RunGame(dir, {"--scene", "main", "--record", recorded.string(), "--frames", "45", "--trace",
                                     (dir / "window-trace.jsonl").string()}, "window", true);
    // Checked before the skip below, so it also covers a run that could not open a window.
    EXPECT_EQ(window.err.find("Sanitizer"), std::string::npos) << window.err;  // no leak report, windowed too
    if (window.status != 0) GTEST_SKIP() << "no window here: " << window.err;
    auto lines = ReadLines(recorded);
    ASSERT_GT(lines.size(), 3u) << "a window's frame times vary, so most frames get a line";
    // The other data dir keeps the windowed run's save out of the replay. No --frames is given:
    // the replay has to end on the recorded last frame by itself, or the traces differ in length.
    ASSERT_EQ(RunGame(dir, {"--replay", recorded.string(), "--trace", (dir / "replay-trace.jsonl").string()}, "fresh")
                  .status, 0);
    EXPECT_EQ(ReadLines(dir / "replay-trace.jsonl"), ReadLines(dir / "window-trace.jsonl"));
}

struct Damage {
    const char* name;
    const char* text;
    int line;
    const char* fault;
};

TEST_F(ReplayTest, ADamagedReplayStopsAtStartNamingItsLine) {
    const std::string header = "{\"version\":1,\"seed\":1,\"scene\":\"main\",\"level\":null}\n";
    const std::string f1 = "{\"frame\":1,\"dt\":0.033333335,\"pointer\":null,\"back\":false}\n";
    const std::string f9 = "{\"frame\":9,\"dt\":0.033333335,\"pointer\":null,\"back\":false}\n";
    // Keeps the joined strings alive for the pointers in `cases`. The cases refer to them by
    // index, so a text inserted in the middle shifts those after it.
    const std::string dmg[] = {
        header + f1 + "{\"frame\":2,\"dt\":0.03,\"pointer\":[0.1,0.2],\"back\":false\n",
        "{\"version\":2,\"seed\":1,\"scene\":\"main\",\"level\":null}\n" + f1,
        header + f9 + f1,
        header + f9 + f9,
        header + "{\"frame\":3,\"dt\":0.03,\"pointer\":[1.5,0.2],\"back\":false}\n",
        header + "\n{\"frame\":3,\"dt\":0.03,\"pointer\":[0.5,-0.01],\"back\":false}\n",
        header + "{\"frame\":3,\"dt\":0,\"pointer\":null,\"back\":false}\n",
        header + "{\"frame\":3,\"dt\":0.03,\"pointer\":null}\n",
        header + "{\"frame\":3,\"dt\":0.03,\"pointer\":null,\"back\":false,\"Back\":true}\n",
        "{\"version\":1,\"seed\":1,\"scene\":\"store\",\"level\":null}\n",
        "",
        "{\"version\":1,\"seed\":1,\"scene\":\"main\",\"level\":null,\"clock\":\"tomorrow\"}\n",
        header + "{\"frame\":3,\"dt\":0.03,\"pointer\":null,\"back\":false,\"stick\":[0.5,1.5]}\n",
        header + f1 + "{\"frame\":3,\"dt\":0.03,\"pointer\":null,\"back\":false,\"pad\":[\"A\"]}\n",
    };
    const Damage cases[] = {
        {"bad JSON", dmg[0].c_str(), 3, "not valid JSON"},
        {"unknown version", dmg[1].c_str(), 1, "unknown version 2"},
        {"frames out of order", dmg[2].c_str(), 3, "frames out of order"},
        {"a frame twice", dmg[3].c_str(), 3, "frames out of order"},
        {"x outside 0..1", dmg[4].c_str(), 2, "outside 0..1"},
        {"y outside 0..1, after a blank line", dmg[5].c_str(), 3, "outside 0..1"},
        {"no frame time", dmg[6].c_str(), 2, "\"dt\""},
        {"a missing field", dmg[7].c_str(), 2, "\"back\" is missing"},
        {"an unknown field", dmg[8].c_str(), 2, "unknown field \"Back\""},
        {"an unknown scene", dmg[9].c_str(), 1, "\"scene\""},
        {"an empty file", dmg[10].c_str(), 1, "no header"},
        {"a clock that is no date", dmg[11].c_str(), 1, "\"clock\""},
        {"a stick past its travel", dmg[12].c_str(), 2, "\"stick\""},
        {"an unknown controller button", dmg[13].c_str(), 3, "unknown controller button \"A\""},
    };
    const fs::path file = dir / "damaged.jsonl";
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(file, c.text);
        RunResult run = RunGame(dir, {"--replay", file.string(), "--frames", "5"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(file.string() + ":" + std::to_string(c.line) + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
        // Exactly one newline means one message, so a second complaint about the same file would
        // fail here.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(ReplayTest, ASeedOrSceneThatDisagreesWithTheReplayIsAUsageError) {
    WriteText(dir / "start.jsonl", kTapStart);
    // The header says seed 7 and scene main. An option may repeat these values but not contradict
    // them, as the last run shows.
    EXPECT_EQ(RunGame(dir, {"--replay", (dir / "start.jsonl").string(), "--seed", "8"}).status, 2);
    EXPECT_EQ(RunGame(dir, {"--replay", (dir / "start.jsonl").string(), "--scene", "menu"}).status, 2);
    EXPECT_EQ(RunGame(dir, {"--replay", (dir / "start.jsonl").string(), "--seed", "7", "--scene", "main",
                            "--frames", "2"}).status, 0);
}

}  // namespace
