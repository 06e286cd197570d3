// SPDX-License-Identifier: MIT
// Every content file is checked when the game starts: a bad number, a wrong type or a runaway list
// stops it with one line naming the file and the field, and status 2, before anything plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the game on content with one file spoiled and compares its exit status and error output.
// Json and Text each wrap an edit as a function on the file's text; ContentCopy receives that
// function with the file's name and gives back the folder the game is pointed at. The first test
// walks a table of such edits in the main scene, the second spoils one outfit and starts the menu.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    // The assertion leaves only this function: if the text is not found, the test is marked as
    // failed, the file stays unedited and the case still runs.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// An edit of the parsed document, written back.
std::function<void(std::string&)> Json(std::function<void(json&)> edit) {
    return [edit](std::string& text) {
        json j = json::parse(text);
        edit(j);
        text = j.dump();
    };
}

std::function<void(std::string&)> Text(std::string from, std::string to) {
    // Works on the raw text because 1e400 is too large for a double, so the JSON library could
    // neither parse it nor write it back. Only the first match changes, and the expected message
    // must name that place.
    return [from, to](std::string& text) { ReplaceFirst(text, from, to); };
}

struct Case {
    const char* file;
    std::function<void(std::string&)> edit;
    std::string says;
};

TEST(ContentCheckTest, BadNumbersTypesAndSizesStopTheStartNamingFileAndField) {
    // The limits differ by case: 1e400 overflows a double, while 1e39 fits a double but not a
    // float, which ends near 3.4e38. The wave count 18446744073709551615 is the largest unsigned
    // 64-bit value, which the JSON library still holds as an integer.
    const Case cases[] = {
        {"enemies.json", Text("\"health\": 100", "\"health\": 1e400"),
         "enemies.json: enemies[0].health: number out of range"},
        {"arenas.json", Text("[10.5, 0, 18.5]", "[10.5, -1e999, 18.5]"),
         "arenas.json: arenas[0].props[1].position[1]: number out of range"},
        {"enemies.json", Text("\"walkspeed\": 3.5", "\"walkspeed\": 1e39"),
         "enemies.json: enemies[0].walkspeed: number out of range"},
        {"levels.json", Json([](json& d) { d["levels"][2]["waves"][0]["count"] = 18446744073709551615ull; }),
         "levels.json: levels[2].waves[0].count: integer out of range"},
        {"animators.json", [](std::string& text) { text = "[]"; },
         "animators.json: (top): expected an object, found an array"},
        {"animators.json", Json([](json& d) { d["clips"]["Archer.Idle"]["tracks"]["Body"] = 5; }),
         "animators.json: clips.Archer.Idle.tracks.Body: expected an object, found a number"},
        {"arenas.json", Json([](json& d) { d["arenas"][0]["floor"]["size"] = json::array({1e6, 30}); }),
         "arenas.json: arenas[0].floor.size: the floor must be at most 200 x 200"},
        {"arenas.json", Json([](json& d) {
             // Adds copies of the first entry while the size is at most 1000, so it stops at 1001,
             // one over the limit and the number in the message.
             auto& props = d["arenas"][1]["props"];
             while (props.size() <= 1000) props.push_back(props[0]);
         }),
         "arenas.json: arenas[1].props: at most 1000 entries, has 1001"},
        {"levels.json", Json([](json& d) {
             auto& waves = d["levels"][4]["waves"];
             while (waves.size() <= 50) waves.push_back(waves[0]);
         }),
         "levels.json: levels[4].waves: at most 50 entries, has 51"},
        {"levels.json", Json([](json& d) {
             auto& levels = d["levels"];
             while (levels.size() <= 1000) levels.push_back(levels[0]);
         }),
         "levels.json: levels: at most 1000 entries, has 1001"},
        {"outfits.json", Json([](json& d) { d["outfits"][2]["clothes"][0] = "NoSuchPart"; }),
         "outfits.json: outfits[2].clothes[0]: the archer model has no part named \"NoSuchPart\""},
    };
    fs::path dir = test::MakeTempDir("content-check");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        fs::path content = test::ContentCopy(dir, c.file, c.edit);
        test::ProcessResult r = test::RunGame(dir, {"--headless", "--frames", "2", "--scene", "main",
                                                    "--data-dir", (dir / "save").string(), "--content-dir",
                                                    content.string()});
        EXPECT_EQ(r.status, 2);
        // The whole output is compared, so a second line or another message before it would fail
        // the case too.
        EXPECT_EQ(r.err, "arrowguard: " + c.says + "\n");
    }
    fs::remove_all(dir);
}

// The menu dresses its archer in every outfit while it is built, before its first frame.
TEST(ContentCheckTest, AnOutfitOfUnknownClothesStopsAMenuStart) {
    fs::path dir = test::MakeTempDir("content-check");
    fs::path content = test::ContentCopy(dir, "outfits.json", Json([](json& d) {
        d["outfits"][6]["clothes"].push_back("Cape9");
    }));
    test::ProcessResult r = test::RunGame(dir, {"--headless", "--frames", "2", "--scene", "menu", "--data-dir",
                                                (dir / "save").string(), "--content-dir", content.string()});
    EXPECT_EQ(r.status, 2);
    // The new part is added at the end, so its index depends on how many clothes the outfit
    // already has; the check stops at the bracket.
    EXPECT_NE(r.err.find("outfits.json: outfits[6].clothes["), std::string::npos) << r.err;
    fs::remove_all(dir);
}

}  // namespace
