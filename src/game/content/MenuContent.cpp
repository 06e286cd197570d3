// SPDX-License-Identifier: MIT
#include "game/content/MenuContent.h"

#include <algorithm>

#include "game/content/HudLayout.h"
#include "platform/data.h"
#include "platform/render.h"

namespace {

// The widgets each part's layout ("screens": "top", "main", "reward", "store") must hold.
using Kind = HudLayout::Kind;

// The list works both ways: HudLayout::Read wants exactly these names, so a widget added to or
// removed from a layout in menu.json needs the same change here, or the load fails.
constexpr HudLayout::Expected kTopBarWidgets[] = {{"Coins", Kind::Image},
                                                  {"CoinIcon", Kind::Image},
                                                  {"CoinsValue", Kind::Text},
                                                  {"Notice", Kind::Image},
                                                  {"NoticeText", Kind::Text},
                                                  {"SaveNotice", Kind::Image},
                                                  {"SaveNoticeText", Kind::Text}};

constexpr HudLayout::Expected kMainScreenWidgets[] = {
    {"Title", Kind::Text},          {"Mute", Kind::Button},         {"MuteIcon", Kind::Image},
    {"UnmuteIcon", Kind::Image},    {"ProgressMap", Kind::Image},   {"Map1", Kind::Rect},
    {"Map2", Kind::Rect},           {"MapArrow", Kind::Image},      {"LevelTrack", Kind::Image},
    {"LevelProgress", Kind::Image}, {"PlayButton", Kind::Button},   {"StoreButton", Kind::Button},
    {"RewardButton", Kind::Button}, {"Loading", Kind::Image},       {"LoadingTrack", Kind::Image},
    {"LoadingBar", Kind::Image},    {"LoadingLabel", Kind::Text}};

constexpr HudLayout::Expected kRewardScreenWidgets[] = {
    {"Board", Kind::Image},      {"Title", Kind::Text},       {"Close", Kind::Button},
    {"CloseIcon", Kind::Image},  {"Days", Kind::Rect},        {"Row", Kind::Image},
    {"DayInfo", Kind::Text},     {"RewardCoin", Kind::Image}, {"RewardInfo", Kind::Text},
    {"Checker", Kind::Button},   {"CheckIcon", Kind::Image},  {"TakeReward", Kind::Button},
    {"Status", Kind::Text}};

// Row0 to Row5 are written out by hand for the six upgrade rows. kUpgradeRows follows
// kPowerupCount but this list does not, so a seventh power-up needs its own Row6 here.
constexpr HudLayout::Expected kStoreScreenWidgets[] = {
    {"Board", Kind::Image},         {"Title", Kind::Text},           {"Close", Kind::Button},
    {"CloseIcon", Kind::Image},     {"Row0", Kind::Image},           {"Row1", Kind::Image},
    {"Row2", Kind::Image},          {"Row3", Kind::Image},           {"Row4", Kind::Image},
    {"Row5", Kind::Image},          {"RowIcon", Kind::Rect},         {"RowName", Kind::Text},
    {"RowTrack", Kind::Image},      {"RowFill", Kind::Image},        {"RowUpgrade", Kind::Button},
    {"RowCost", Kind::Text},        {"OutfitName", Kind::Text},      {"OutfitStats", Kind::Text},
    {"BuyButton", Kind::Button},    {"BuyCoin", Kind::Image},        {"BuyLabel", Kind::Text},
    {"LeftArrow", Kind::Button},    {"LeftArrowIcon", Kind::Image},  {"RightArrow", Kind::Button},
    {"RightArrowIcon", Kind::Image}};

// The picture's ground is the floor of the arena the area's levels are fought in.
MapAreaDef ReadArea(const DataNode& n, const std::vector<ArenaDef>& arenas) {
    MapAreaDef a;
    a.name = n.String("name");
    a.mapColor = n["mapColor"].AsColor();
    a.arena = n.String("arena");
    // The name must match an arena exactly. Fail throws, so the iterator is known to point at an
    // arena when its floor colour is read below.
    const auto arena = std::find_if(arenas.begin(), arenas.end(), [&](const ArenaDef& d) { return d.name == a.arena; });
    if (arena == arenas.end()) n["arena"].Fail("no arena \"" + a.arena + "\" in arenas.json");
    // The ground colour is copied from the arena rather than read from menu.json, so the picture
    // follows a change of the arena's floor.
    a.ground = arena->floorColor;
    a.sky = n["sky"].AsColor();
    a.feature = n.String("feature");
    // MapFeatures() is the one list of accepted kinds; a new kind must be added there before
    // menu.json can name it.
    const auto& kinds = MapFeatures();
    if (std::find(kinds.begin(), kinds.end(), a.feature) == kinds.end())
        n["feature"].Fail("unknown feature \"" + a.feature + "\"");
    a.featureColor = n["featureColor"].AsColor();
    return a;
}

MenuStageDef ReadStage(const DataNode& n) {
    MenuStageDef s;
    s.cameraPosition = n.Vec3("cameraPosition");
    // The pitch stops one degree short of straight up or down, where the view direction would run
    // parallel to the up axis.
    s.cameraPitch = n.FloatIn("cameraPitch", -89, 89);
    s.fieldOfView = n.FloatIn("fieldOfView", 10, 120);
    s.skyTop = n["skyTop"].AsColor();
    s.skyHorizon = n["skyHorizon"].AsColor();
    s.ambient = n["ambient"].AsColor();
    s.groundColor = n["groundColor"].AsColor();
    for (const DataNode& prop : n["props"].Items()) {
        const std::string model = prop.String("model");
        // Checking the model here makes a misspelt name fail at load, with the prop's own field in
        // the message.
        if (!HasModel(model)) prop["model"].Fail("no model \"" + model + "\"");
        s.props.push_back({model, prop.Vec3("position"), prop.Float("yaw", 0)});
    }
    s.stageColor = n["stageColor"].AsColor();
    s.archerPosition = n.Vec3("archerPosition");
    s.archerYaw = n.FloatIn("archerYaw", -360, 360);
    s.clouds = n.IntIn("clouds", 0, 64);
    s.cloudRadius = n.FloatIn("cloudRadius", 1, 200);
    s.cloudHeight = n.FloatIn("cloudHeight", 0, 100);
    return s;
}

// Row i is upgrade row i of the store: ice arrows, fire arrows, bomb, healing, explosive mine,
// freeze mine.
UpgradesDef ReadUpgrades(const DataNode& n) {
    // Entries are kept in file order, because the position alone ties a row to its power-up
    // through storeRow in kPowerupKinds: row 0 goes with ICEBOW, row 3 with HEALING and row 5 with
    // FREEZ.
    UpgradesDef u;
    u.haveCoin = n["haveCoin"].AsColor();
    u.lessCoin = n["lessCoin"].AsColor();
    DataNode rows = n["rows"];
    for (const DataNode& row : rows.Items())
        u.rows.push_back({ReadSpriteName(row, "icon"), row["iconColor"].AsColor(), row.String("name")});
    // The count is compared after the loop, so a fault inside a row is reported ahead of a wrong
    // number of rows.
    if (u.rows.size() != static_cast<size_t>(MenuContent::kUpgradeRows))
        rows.Fail("needs " + std::to_string(MenuContent::kUpgradeRows) + " rows, has " + std::to_string(u.rows.size()));
    return u;
}

// One reward per day of the ladder, in day order.
std::vector<int> ReadRewardDays(const DataNode& n) {
    constexpr int kMostCoins = 1'000'000;
    std::vector<int> rewards;
    for (const DataNode& day : n.Items()) {
        const int coins = day.AsInt();
        // Both ends are allowed: 1 and 1000000 pass, 0 and 1000001 fail. A day without coins
        // therefore cannot be written.
        if (coins < 1 || coins > kMostCoins) day.Fail("must be 1 to " + std::to_string(kMostCoins) + " coins");
        rewards.push_back(coins);
    }
    // The ladder must have exactly kRewardDays entries, where entry 0 is day 1; four or six days
    // both fail.
    if (rewards.size() != static_cast<size_t>(MenuContent::kRewardDays))
        n.Fail("needs " + std::to_string(MenuContent::kRewardDays) + " reward days, has " + std::to_string(rewards.size()));
    return rewards;
}

// Blanks such as {level} stay in the strings as read, and FillText replaces them when a text is
// shown. A text that lacks its blank still loads and is shown unchanged.
MenuTexts ReadTexts(const DataNode& n) {
    MenuTexts t;
    t.playLevel = n.String("playLevel");
    t.coinsNeeded = n.String("coinsNeeded");
    t.outfitStats = n.String("outfitStats");
    t.rewardChecking = n.String("rewardChecking");
    t.rewardOffline = n.String("rewardOffline");
    t.rewardReady = n.String("rewardReady");
    t.rewardRestarted = n.String("rewardRestarted");
    t.rewardTaken = n.String("rewardTaken");
    return t;
}

}  // namespace

const std::vector<std::string>& MapFeatures() {
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the returned reference.
    static const std::vector<std::string> kinds = {"trees", "hills", "water", "peaks", "dunes", "graves", "lava", "castle"};
    return kinds;
}

// The arenas must be loaded before this is called. They are used only to look up names and copy
// floor colours, so the result holds no reference to them. The first fault throws, and the caller
// then gets no half-filled content.
MenuContent MenuContent::Load(const std::vector<ArenaDef>& arenas) {
    DataNode file = Content::Load("menu.json");
    MenuContent c;
    c.stage = ReadStage(file["stage"]);
    DataNode screens = file["screens"];
    c.top = HudLayout::Read(screens["top"], kTopBarWidgets);
    c.main = HudLayout::Read(screens["main"], kMainScreenWidgets);
    c.reward = HudLayout::Read(screens["reward"], kRewardScreenWidgets);
    c.store = HudLayout::Read(screens["store"], kStoreScreenWidgets);
    c.rewardDays = ReadRewardDays(file["rewardDays"]);
    DataNode maps = file["maps"];
    for (const DataNode& n : maps.Items()) c.maps.push_back(ReadArea(n, arenas));
    // Unlike the upgrade rows and reward days, this is only a lower bound: seven areas fail, while
    // a ninth is kept after the first eight.
    if (c.maps.size() < static_cast<size_t>(MenuContent::kMapAreas))
        maps.Fail("needs at least " + std::to_string(MenuContent::kMapAreas) + " map areas, has " +
                  std::to_string(c.maps.size()));
    c.upgrades = ReadUpgrades(file["upgrades"]);
    c.texts = ReadTexts(file["texts"]);
    return c;
}
