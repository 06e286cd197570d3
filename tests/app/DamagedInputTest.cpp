// SPDX-License-Identifier: MIT
// Damaged and hostile input files, given to the game as a player or a script would: each is refused
// before the run with one line naming the file and what is wrong, and exit status 2; none crashes,
// hangs or reads without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kHeader = R"({"version":1,"seed":1,"scene":"main","level":0})";

// Gives balanced brackets, so the text is well-formed JSON and only its depth is unusual:
// `Nested(3)` is "[[[]]]".
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// The stream is a temporary, closed and flushed at the end of the statement, so the file is
// complete before the game is started on it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A content file edited as JSON.
std::function<void(std::string&)> Edit(std::function<void(json&)> change) {
    // `change` is captured by copy, so the returned function can outlive the argument. A `json`
    // object holds each key once and in sorted order, so an edit made here can't write a duplicate
    // key or choose the order of keys.
    return [change](std::string& text) {
        json j = json::parse(text);
        change(j);
        text = j.dump();
    };
}

// One damaged input and the complaint expected for it. `make` runs inside the test body with that
// test's own directory, so building the table touches no files.
struct Case {
    const char* name;
    // Makes the files in `dir` and gives the command line after --headless --frames 2 --data-dir.
    std::function<std::vector<std::string>(const fs::path& dir)> make;
    // Searched for anywhere in the error line, so a directory printed before the file name does
    // not matter.
    std::string says;  // the start of the line after "arrowguard: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Case`; a failure then shows the case's name instead of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> Replay(const fs::path& dir, const std::string& body) {
    Write(dir / "r.jsonl", kHeader + "\n" + body + "\n");
    return {"--replay", (dir / "r.jsonl").string()};
}

std::vector<std::string> Content(const fs::path& dir, const std::string& file,
                                 const std::function<void(std::string&)>& edit) {
    return {"--content-dir", test::ContentCopy(dir, file, edit).string()};
}

const Case kCases[] = {
    {"DeepReplayPointer",
     [](const fs::path& d) {
         return Replay(d, R"({"frame":1,"dt":0.03,"pointer":)" + Nested(100000) + R"(,"back":false})");
     },
     "r.jsonl:2: pointer[0]"},
    {"DeepSettings",
     [](const fs::path& d) {
         Write(d / "s.json", R"({"prefs":)" + Nested(100000) + "}");
         return std::vector<std::string>{"--settings", (d / "s.json").string()};
     },
     "s.json: prefs[0]"},
    {"DeepContent",
     [](const fs::path& d) {
         return Content(d, "levels.json", [](std::string& t) { t = R"({"levels":)" + Nested(5000) + "}"; });
     },
     "levels.json: levels[0]"},
    {"DuplicateKey",
     [](const fs::path& d) {
         // Edited as text because a parsed object would merge the two keys. The insertion goes
         // right after the first brace and ends in a comma, so it relies on the file's object
         // having a member to follow.
         return Content(d, "outfits.json", [](std::string& t) {
             t.insert(t.find('{') + 1, R"("price":150,"price":1,)");
         });
     },
     "outfits.json: price: given twice"},
    {"HugeList",
     [](const fs::path& d) {
         // Indices count from 0, so levels[10000] is the 10001st entry, the first one over the
         // limit.
         return Content(d, "levels.json", Edit([](json& j) { j["levels"] = json::array(); for (int i = 0; i < 200000; ++i) j["levels"].push_back(0); }));
     },
     "levels.json: levels[10000]: more than 10000 entries"},
    {"HugeObject",
     [](const fs::path& d) {
         return Content(d, "levels.json", Edit([](json& j) {
             json& extra = j["levels"][0]["extra"];
             // The bound is inclusive: k00000 to k10000 makes 10001 keys, one over the limit. Zero
             // padding makes the sorted order in which `dump` writes them equal the numeric order,
             // so k10000 comes last and is the key named in the message.
             for (int i = 0; i <= 10000; ++i) {
                 char key[8];
                 std::snprintf(key, sizeof key, "k%05d", i);  // written in this order, the last one too many
                 extra[key] = i;
             }
         }));
     },
     "levels.json: levels[0].extra.k10000: more than 10000 entries"},
    {"AnimationsWithoutControllers",
     [](const fs::path& d) { return Content(d, "animators.json", Edit([](json& j) { j.erase("controllers"); })); },
     "animators.json: controllers: missing"},
    {"SettingsFromDevZero", [](const fs::path&) { return std::vector<std::string>{"--settings", "/dev/zero"}; },
     "/dev/zero: not a regular file"},
    {"ReplayFromDevZero", [](const fs::path&) { return std::vector<std::string>{"--replay", "/dev/zero"}; },
     "/dev/zero: not a regular file"},
    {"ReplayFromAFifo",
     [](const fs::path& d) {
         // Nothing ever writes to this FIFO, and an ordinary open for reading would block waiting
         // for a writer, so the game has to look at the kind of file first.
         mkfifo((d / "fifo").c_str(), 0600);
         return std::vector<std::string>{"--replay", (d / "fifo").string()};
     },
     "fifo: not a regular file"},
    {"ContentLinkedToDevZero",
     [](const fs::path& d) {
         auto args = Content(d, "menu.json", [](std::string&) {});
         // The copied file has to go first, because `create_symlink` fails when the path already
         // exists.
         fs::remove(d / "content" / "menu.json");
         fs::create_symlink("/dev/zero", d / "content" / "menu.json");
         return args;
     },
     "menu.json: not a regular file"},
    {"OversizedReplay",
     [](const fs::path& d) {
         std::ofstream out(d / "r.jsonl", std::ios::binary);
         out << kHeader << '\n';
         // 129 << 20 is 135266304 bytes, just past 128 MB (134217728). Seeking alone does not
         // lengthen a file; the newline written afterwards does.
         out.seekp((129 << 20), std::ios::beg);  // sparse: costs no disk
         out << '\n';
         return std::vector<std::string>{"--replay", (d / "r.jsonl").string()};
     },
     "r.jsonl: larger than 128 MB"},
    {"RecordOverTheReplayPlayed",
     [](const fs::path& d) {
         // The replay itself is sound here. The recording goes to the same file spelled with an
         // extra "." in its path, so comparing the two paths as plain strings would miss the
         // clash.
         auto args = Replay(d, R"({"frame":1,"dt":0.03,"pointer":null,"back":false})");
         args.insert(args.end(), {"--record", (d / "." / "r.jsonl").string()});
         return args;
     },
     "--record "},
    {"SpawnPointFarOutside",
     [](const fs::path& d) {
         return Content(d, "arenas.json", Edit([](json& j) { j["arenas"][0]["spawnPoints"][0]["position"] = {0, 0, -2147483648.0}; }));
     },
     "arenas.json: arenas[0].spawnPoints[0].position: [0, 0, -2.14748e+09] is outside the arena's floor"},
    {"LongLabel",
     [](const fs::path& d) {
         return Content(d, "battle_hud.json", Edit([](json& j) { j["widgets"]["WonTitle"]["text"] = std::string(100000, 'W'); }));
     },
     "battle_hud.json: widgets.WonTitle.text: a text of 100000 bytes"},
    {"NegativeEffectSize",
     [](const fs::path& d) {
         return Content(d, "effects.json", Edit([](json& j) { j["effects"]["blood"]["size"] = {-1e9, 0.2}; }));
     },
     "effects.json: effects.blood.size: must be in 0..50"},
    {"HugeEffectSize",
     [](const fs::path& d) {
         return Content(d, "effects.json", Edit([](json& j) { j["effects"]["blood"]["endSize"] = 1e11; }));
     },
     "effects.json: effects.blood.endSize: must be in 0..50"},
    {"AnchorOutsideItsParent",
     [](const fs::path& d) {
         return Content(d, "battle_hud.json", Edit([](json& j) { j["widgets"]["Coins"]["anchor"] = {2.5, 1}; }));
     },
     "battle_hud.json: widgets.Coins.anchor: each part must be in 0..1"},
    {"UnknownSoundName",
     [](const fs::path& d) {
         return Content(d, "sounds.json", Edit([](json& j) { j["table"][0]["soundName"] = "Hitt"; }));
     },
     "sounds.json: table[0].soundName: the game plays no sound named \"Hitt\""},
    {"UnknownIcon",
     [](const fs::path& d) {
         return Content(d, "blocks.json", Edit([](json& j) { j["blocks"][0]["icon"] = "crates"; }));
     },
     "blocks.json: blocks[0].icon: no sprite or icon named \"crates\""},
    {"BattleScreenShowsAnUnknownPanel",
     [](const fs::path& d) {
         // The battle's screens, checked at start though the game starts in the menu.
         return Content(d, "animators.json", Edit([](json& j) {
             j["controllers"]["gameView"]["states"][0]["activate"] = {"BuildVeiw"};
         }));
     },
     "animators.json: controllers: \"gameView\" shows \"BuildVeiw\", which \"HUD\" does not hold, "
     "which the scene \"main\" uses"},
    {"NegativeFrames", [](const fs::path&) { return std::vector<std::string>{"--frames", "-5"}; },
     "--frames needs a positive integer, not \"-5\""},
};

class DamagedInputTest : public ::testing::TestWithParam<Case> {
protected:
    // Each case gets its own fixture object and so its own directory, which the destructor removes
    // even when an expectation fails.
    fs::path dir = test::MakeTempDir("damaged-input");
    ~DamagedInputTest() override { fs::remove_all(dir); }
};

TEST_P(DamagedInputTest, IsRefusedBeforeTheRunWithOneLineAndStatus2) {
    // The case's arguments are appended to these, so NegativeFrames passes `--frames` twice and
    // expects the later value, -5, to be the one refused.
    std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", (dir / "save").string()};
    auto more = GetParam().make(dir);
    args.insert(args.end(), more.begin(), more.end());
    test::ProcessResult r = test::RunGame(dir, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
    // Without a newline `find` gives npos and the whole output is taken as the line.
    const std::string line = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(line.find("arrowguard: "), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line.substr(0, 300);
    // Keeps the message short even when the input is huge: the 100000-byte label must not be
    // echoed back.
    EXPECT_LT(r.err.size(), 500u);
}

// `ValuesIn` copies the table during static initialisation, so `kCases` has to be defined earlier
// in this same file. Case names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
