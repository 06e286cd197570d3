// SPDX-License-Identifier: MIT
// A damaged content file stops the start with the file, the field and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/content/BattleContent.h"
#include "game/scenes/BattleHud.h"
#include "game/scenes/GameContent.h"
#include "platform/data.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each row damages one field in a fresh copy of the content directory, starts a harness on that
// copy and runs one loader, which must throw a DataError whose text contains the row's message.
// The tables differ in the loader they run: the battle content, the HUD layout or the registration
// of the templates. ExpectStops does the copying, the edit and the check, and the last test loads
// undamaged content and checks its sizes.
struct Damage {
    // Relative to the content directory; it is joined to the temporary copy both for reading and
    // for writing back.
    const char* file;
    // Changes the parsed document in place. On a json object, operator[] adds a key that is
    // absent, so a misspelt key here would add a field instead of damaging one.
    std::function<void(json&)> edit;
    // Matched as a part of the error text, so a row may stop early where the rest of the wording
    // is left open, as "tuning.bombRange:" does.
    const char* message;
};

// Loads a copy of the shipped content with one file damaged by `c.edit`; `load` must stop with
// `c.message`.
void ExpectStops(const Damage& c, const std::function<void()>& load);

// A file that cannot be read gives the parser no input, and it throws. ExpectStops calls this
// outside its try block, so such an error fails the test instead of passing as the expected stop.
json Read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

TEST(BattleContentTest, DamagedFilesNameTheFileAndTheField) {
    // Indices in the messages count from zero, as in the edits. Erasing from begin() + 10 leaves
    // ten levels, below the 41 asked for; copying obstracle 0 over obstracle 1 makes a duplicate
    // that is reported at index 0.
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
        {"enemies.json", [](json& d) { d["enemies"][1]["animator"] = "waltz"; },
         "enemies.json: enemies[1].animator: no animation controller named \"waltz\""},
        {"enemies.json", [](json& d) { d["enemies"][0]["zombieAlternative"] = "Archer.Idle"; },
         "enemies.json: enemies[0].zombieAlternative: no animation controller named \"Archer.Idle\""},
        {"enemies.json", [](json& d) { d["enemies"][2]["deathClip"] = "zombie"; },
         "enemies.json: enemies[2].deathClip: no animation clip named \"zombie\""},
        {"enemies.json", [](json& d) { d["enemies"][0]["effects"]["lightning"] = "Zombie.Death"; },
         "enemies.json: enemies[0].effects.lightning: no effect named \"Zombie.Death\""},
        {"blocks.json", [](json& d) { d["blocks"][1]["model"] = "block_gold"; },
         "blocks.json: blocks[1].model: no model named \"block_gold\""},
        {"arenas.json", [](json& d) { d["arenas"][0]["props"][0]["model"] = "statue"; },
         "arenas.json: arenas[0].props[0].model: no model named \"statue\""},
        {"powerups.json", [](json& d) { d["buttons"].erase(d["buttons"].begin()); },
         "powerups.json: buttons: expected 6 buttons"},
        {"powerups.json", [](json& d) { d["tuning"]["bombRange"] = -1; },
         "powerups.json: tuning.bombRange:"},
        {"powerups.json", [](json& d) { d["effects"]["freezMineBlast"].erase("particles"); },
         "powerups.json: effects.freezMineBlast.particles:"},
    };
    // The loaded content is dropped, since only the exception matters. Each row gets its own copy
    // of the files, so damage does not add up from row to row.
    for (const Damage& c : cases) ExpectStops(c, [] { BattleContent::Load(); });
}

TEST(BattleContentTest, DamagedHudLayoutNamesTheWidgetAndTheField) {
    // The widget table is checked both ways: a widget the screen needs may not be absent, and one
    // it does not know may not be present. Pushing one more slot position breaks the limit of
    // three only while the shipped layout has exactly three.
    const Damage cases[] = {
        {"battle_hud.json", [](json& d) { d["widgets"].erase("CoinsValue"); },
         "battle_hud.json: widgets: missing the widget \"CoinsValue\""},
        {"battle_hud.json", [](json& d) { d["widgets"]["Coins"]["colour"] = "#ffffff"; },
         "battle_hud.json: widgets.Coins.colour: not a member of this widget"},
        {"battle_hud.json", [](json& d) { d["widgets"]["Extra"] = d["widgets"]["Coins"]; },
         "battle_hud.json: widgets.Extra: no widget of this screen is named so"},
        {"battle_hud.json", [](json& d) { d["widgets"]["CoinsValue"]["align"] = "Middle"; },
         "battle_hud.json: widgets.CoinsValue.align: expected Upper, Middle or Lower"},
        {"battle_hud.json", [](json& d) { d["widgets"]["StartButton"]["size"] = json::array({420, 0}); },
         "battle_hud.json: widgets.StartButton.size: expected a positive width and height"},
        {"battle_hud.json", [](json& d) { d["widgets"]["StartButton"]["pad"] = "A"; },
         "battle_hud.json: widgets.StartButton.pad: expected South, East, West, North"},
        {"battle_hud.json", [](json& d) { d["widgets"]["Fill"]["color"] = "green"; },
         "battle_hud.json: widgets.Fill.color:"},
        {"battle_hud.json", [](json& d) { d["slotPositions"].push_back(json::array({580, 0})); },
         "battle_hud.json: slotPositions: expected 1 to 3 slot positions"},
        {"battle_hud.json", [](json& d) { d["modeTexts"].erase("removing"); },
         "battle_hud.json: modeTexts.removing: missing"},
    };
    for (const Damage& c : cases) ExpectStops(c, [] { BattleHudDef::Load(); });
}

// Names the templates use beyond their files' fields are checked when the content is registered.
TEST(BattleContentTest, ATemplateNamingAMissingModelOrEffectStopsTheStart) {
    // Both files stay well formed after the edit; what breaks is a template that refers to the
    // erased entry. The effects row ends at the opening quote of the template's name, so it does
    // not matter which user of the effect is reported first.
    const Damage cases[] = {
        {"models.json", [](json& d) { d["models"].erase("arrow"); },
         "models.json: models: no model named \"arrow\", which the template \"arrow\" uses"},
        {"effects.json", [](json& d) { d["effects"].erase("coinSparkle"); },
         "effects.json: effects: no effect named \"coinSparkle\", which the template \""},
    };
    // The harness in ExpectStops is not asked to register content, so this call does it inside the
    // try block, where the error can be caught.
    for (const Damage& c : cases) ExpectStops(c, [] { RegisterGameContent(); });
}

void ExpectStops(const Damage& c, const std::function<void()>& load) {
    // Adds the row's message to a failure's output, which otherwise would not tell which row of
    // the table failed.
    SCOPED_TRACE(c.message);
    fs::path dir = test::MakeTempDir("content");
    // Without the recursive option the contents of subdirectories would be left out of the copy.
    fs::copy(ARROWGUARD_CONTENT_DIR, dir, fs::copy_options::recursive);
    json doc = Read(dir / c.file);
    c.edit(doc);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the harness and the loader read it.
    std::ofstream(dir / c.file) << doc.dump();
    {
        test::Harness h({.contentDir = dir});  // names are checked against the systems' tables
        try {
            load();
            // Reached only if the loader returns normally. The failure is not fatal, so the
            // directory is still removed and the next rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Comes after the inner block, so the harness that was given this directory is gone before its
    // files are.
    fs::remove_all(dir);
}

TEST(BattleContentTest, ShippedContentHasEveryLevelTheStoreCanAskFor) {
    test::Harness h;
    BattleContent content = BattleContent::Load();
    // The level count is exact, so adding or removing a level means changing this number; the
    // arenas have only a lower bound.
    EXPECT_EQ(content.levels.size(), 56u);
    EXPECT_GE(content.arenas.size(), 6u);
    EXPECT_EQ(content.levels[0].waves.size(), 1u);
    EXPECT_TRUE(content.levels[0].waves[0].boss.empty());
    EXPECT_GT(content.levels.back().waves.size(), content.levels[1].waves.size());  // a ramp
}

}  // namespace
