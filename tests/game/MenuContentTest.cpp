// SPDX-License-Identifier: MIT
// The menu's content file: a damaged menu.json stops the start with the file, the field and the fault;
// the map pictures are painted by the game and shown where the map areas stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/RenderSystem.h"
#include "game/content/MenuContent.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameContent.h"
#include "game/content/OutfitContent.h"
#include "platform/data.h"
#include "platform/ui.h"
#include "support/Harness.h"
#include "support/OffscreenTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Damage {
    std::function<void(json&)> edit;
    const char* message;
};

TEST(MenuContentTest, ADamagedMenuFileNamesTheFieldAndTheFault) {
    const Damage cases[] = {
        {[](json& d) { d["screens"]["main"].erase("PlayButton"); },
         "menu.json: screens.main: missing the widget \"PlayButton\""},
        {[](json& d) { d["screens"]["store"]["Board"]["size"] = {0, 150}; },
         "menu.json: screens.store.Board.size: expected a positive width and height"},
        {[](json& d) { d["screens"]["main"]["Title"]["fontSize"] = 0; }, "menu.json: screens.main.Title.fontSize: must be in"},
        {[](json& d) { d["screens"]["reward"]["Sparkle"] = d["screens"]["reward"]["Board"]; },
         "menu.json: screens.reward.Sparkle: no widget of this screen is named so"},
        {[](json& d) { d["maps"][2]["feature"] = "clouds"; }, "menu.json: maps[2].feature: unknown feature \"clouds\""},
        {[](json& d) { d["maps"][5].erase("mapColor"); }, "menu.json: maps[5].mapColor: missing"},
        {[](json& d) { d["maps"].erase(7); }, "menu.json: maps: needs at least 8 map areas, has 7"},
        {[](json& d) { d["maps"][3]["arena"] = "volcano"; }, "menu.json: maps[3].arena: no arena \"volcano\" in arenas.json"},
        {[](json& d) { d["texts"].erase("coinsNeeded"); }, "menu.json: texts.coinsNeeded: missing"},
        {[](json& d) { d["stage"]["props"][0]["model"] = "castle"; }, "menu.json: stage.props[0].model: no model \"castle\""},
        {[](json& d) { d["stage"]["cameraPitch"] = 120; }, "menu.json: stage.cameraPitch: must be in"},
        {[](json& d) { d["upgrades"]["rows"].erase(5); }, "menu.json: upgrades.rows: needs 6 rows, has 5"},
        {[](json& d) { d["upgrades"].erase("lessCoin"); }, "menu.json: upgrades.lessCoin: missing"},
        {[](json& d) { d["screens"]["store"].erase("BuyButton"); }, "menu.json: screens.store: missing the widget \"BuyButton\""},
        {[](json& d) { d["rewardDays"].erase(4); }, "menu.json: rewardDays: needs 5 reward days, has 4"},
        {[](json& d) { d["rewardDays"][1] = 0; }, "menu.json: rewardDays[1]: must be 1 to 1000000 coins"},
        {[](json& d) { d["rewardDays"][3] = "forty"; }, "menu.json: rewardDays[3]: expected"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.message);
        fs::path dir = test::MakeTempDir("menu-content");
        fs::copy(ARROWGUARD_CONTENT_DIR, dir, fs::copy_options::recursive);
        json doc;
        std::ifstream(dir / "menu.json") >> doc;
        c.edit(doc);
        std::ofstream(dir / "menu.json") << doc.dump();
        {
            test::Harness h({.contentDir = dir});  // names are checked against the systems' tables
            try {
                RegisterGameContent();
                ADD_FAILURE() << "accepted";
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
        }
        fs::remove_all(dir);
    }
}

// The map names the area of the next level: each level must be fought where its area's picture
// shows. After the last level play goes on from level 41, so the area after the last one
// shows that level's arena.
TEST(MenuContentTest, EveryLevelIsFoughtInTheArenaItsMapAreaShows) {
    test::Harness h;
    const BattleContent battle = BattleContent::Load();
    const MenuContent menu = MenuContent::Load(battle.arenas);
    const size_t mapped = std::min<size_t>(battle.levels.size(), 56);
    ASSERT_EQ(mapped, 56u);
    for (size_t level = 0; level < mapped; ++level) {
        const MapAreaDef& area = menu.maps[level / 8];
        EXPECT_EQ(battle.levels[level].arena, area.arena) << "level " << level + 1 << ", area " << area.name;
        EXPECT_EQ(area.ground, battle.FindArena(area.arena)->floorColor) << area.name;
    }
    EXPECT_EQ(menu.maps[7].arena, battle.levels[40].arena);
}

// The gift for the eighth level is a fair present, not the store's best outfit given away.
TEST(MenuContentTest, TheGiftOutfitIsNotTheMostExpensive) {
    test::Harness h;
    const std::vector<OutfitDef> outfits = LoadOutfits();
    ASSERT_EQ(outfits.size(), 7u);
    int dearest = 0;
    for (const OutfitDef& o : outfits) dearest = std::max(dearest, o.price);
    EXPECT_LT(outfits[6].price, dearest);
    EXPECT_GT(outfits[6].price, 0);
}

class MenuLookTest : public test::OffscreenTest {
protected:
    engine::Image8 ShowMenu() {
        RegisterGameContent();
        engine_->LoadSceneImmediately(0);
        engine_->RunFrame();
        engine_->RunFrame();
        return engine_->GetSystem<engine::RenderSystem>()->Capture();
    }
};

// The distinct colours inside a screen rectangle (rows of the capture run from the top).
std::set<std::uint32_t> ColoursIn(const engine::Image8& image, Rect r) {
    std::set<std::uint32_t> colours;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x) {
            size_t i = (static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
            colours.insert(static_cast<std::uint32_t>(image.rgba[i] >> 4 << 8 | image.rgba[i + 1] >> 4 << 4 | image.rgba[i + 2] >> 4));
        }
    return colours;
}

TEST_F(MenuLookTest, TheMapAreasShowPaintedPicturesNotPlainPanels) {
    engine::Image8 image = ShowMenu();
    auto* menu = test::Harness::FindComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    for (Image* map : {menu->map1, menu->map2}) {
        Rect r = map->gameObject()->GetComponent<RectTransform>()->screenRect();
        // A missing picture would be drawn as one flat rectangle.
        EXPECT_GT(ColoursIn(image, r).size(), 20u) << map->sprite;
    }
}

}  // namespace
