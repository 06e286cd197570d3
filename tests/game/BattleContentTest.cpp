// A damaged content file stops the start with the file, the field and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/scenes/BattleContent.h"
#include "platform/data.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Damage {
    const char* file;
    std::function<void(json&)> edit;
    const char* message;
};

json Read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

TEST(BattleContentTest, DamagedFilesNameTheFileAndTheField) {
    const Damage cases[] = {
        {"levels.json", [](json& d) { d["levels"][3]["waves"][0]["count"] = "x"; },
         "levels.json: levels[3].waves[0].count: expected an integer"},
        {"levels.json", [](json& d) { d["levels"][7]["waves"][0]["enemy"] = "ghost"; },
         "levels.json: levels[7].waves[0].enemy: no enemy named \"ghost\""},
        {"levels.json", [](json& d) { d["levels"].erase(d["levels"].begin() + 10, d["levels"].end()); },
         "levels.json: levels: needs at least 41 levels"},
        {"levels.json", [](json& d) { d["levels"][0]["obstracles"][1] = d["levels"][0]["obstracles"][0]; },
         "levels.json: levels[0].obstracles[0]: kinds of a level must differ"},
        {"arenas.json", [](json& d) { d["arenas"][2]["spawnPoints"] = json::array(); },
         "arenas.json: arenas[2].spawnPoints: an arena needs at least one spawn point"},
        {"enemies.json", [](json& d) { d["enemies"][0].erase("health"); },
         "enemies.json: enemies[0].health: missing"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.message);
        fs::path dir = test::MakeTempDir("content");
        fs::copy(ARROWGUARD_CONTENT_DIR, dir, fs::copy_options::recursive);
        json doc = Read(dir / c.file);
        c.edit(doc);
        std::ofstream(dir / c.file) << doc.dump();
        {
            test::Harness h({.installSystems = false, .contentDir = dir});
            try {
                BattleContent::Load();
                ADD_FAILURE() << "accepted";
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
        }
        fs::remove_all(dir);
    }
}

TEST(BattleContentTest, ShippedContentHasEveryLevelTheStoreCanAskFor) {
    test::Harness h({.installSystems = false});
    BattleContent content = BattleContent::Load();
    EXPECT_EQ(content.levels.size(), 56u);
    EXPECT_GE(content.arenas.size(), 6u);
    EXPECT_EQ(content.levels[0].waves.size(), 1u);
    EXPECT_TRUE(content.levels[0].waves[0].boss.empty());
    EXPECT_FALSE(content.levels[4].waves.back().boss.empty());  // bosses from the fifth level
}

}  // namespace
