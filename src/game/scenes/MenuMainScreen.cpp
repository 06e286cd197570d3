// SPDX-License-Identifier: MIT
// The menu's main screen: title, mute switches, progress map, play, store and reward buttons, and
// the loading cover that the play button raises; and the coin balance over every screen.
#include "game/menu/MainMenu.h"
#include "game/menu/MenuNotice.h"
#include "game/scenes/MenuScreens.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"

namespace {

Image* MakeIcon(Transform* parent, const std::string& name, const ui::WidgetDef& def) {
    Image* icon = ui::MakeImage(parent, name, def);
    icon->raycastTarget = false;
    return icon;
}

// Each switch hides itself and shows the other when pressed.
void BuildMuteSwitches(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->main;
    MainMenu* menu = b.menu;
    Button* mute = ui::MakeButton(panel, "Mute", w["Mute"]);
    MakeIcon(mute->transform(), "Icon", w["MuteIcon"]);
    Button* unmute = ui::MakeButton(panel, "Unmute", w["Mute"]);
    MakeIcon(unmute->transform(), "Icon", w["UnmuteIcon"]);
    menu->mute = mute->gameObject();
    menu->unmute = unmute->gameObject();
    mute->onClick.AddListener(menu, [menu] {
        menu->Mute(true);
        menu->mute->SetActive(false);
        menu->unmute->SetActive(true);
    });
    unmute->onClick.AddListener(menu, [menu] {
        menu->Mute(false);
        menu->unmute->SetActive(false);
        menu->mute->SetActive(true);
    });
}

// The scene shows the first two areas until the menu draws the map from the stored level.
void BuildProgressMap(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->main;
    MainMenu* menu = b.menu;
    Transform* board = MakeIcon(panel, "ProgressMap", w["ProgressMap"])->transform();
    menu->map1 = ui::MakeImage(board, "Map1", menu->maps[0].mapSprite, Color(1.0f), w["Map1"].at);
    menu->map2 = ui::MakeImage(board, "Map2", menu->maps[1].mapSprite, Color(1.0f), w["Map2"].at);
    MakeIcon(board, "MapArrow", w["MapArrow"]);
    MakeIcon(board, "LevelTrack", w["LevelTrack"]);
    menu->levelProgress = MakeIcon(board, "LevelProgress", w["LevelProgress"]);
    menu->levelProgress->color = menu->maps[0].mapColor;
    menu->levelProgress->fillMethod = Image::FillMethod::Horizontal;
    menu->levelProgress->fillAmount = 0;
    for (Image* image : {menu->map1, menu->map2}) image->raycastTarget = false;
}

// The cover keeps the pointer off the buttons while the battle loads.
GameObject* BuildLoadingCover(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->main;
    Image* cover = ui::MakeImage(panel, "Loading", w["Loading"]);
    MakeIcon(cover->transform(), "Track", w["LoadingTrack"]);
    b.menu->progress = MakeIcon(cover->transform(), "Bar", w["LoadingBar"]);
    b.menu->progress->fillMethod = Image::FillMethod::Horizontal;
    b.menu->progress->fillAmount = 0;
    ui::MakeText(cover->transform(), "Label", w["LoadingLabel"]);
    cover->gameObject()->SetActive(false);
    return cover->gameObject();
}

// Returns the play button; its binding waits for the loading cover.
Button* BuildButtons(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->main;
    MainMenu* menu = b.menu;
    Button* play = ui::MakeButton(panel, "PlayButton", w["PlayButton"]);
    menu->playLevel = play->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    menu->playLevelText = b.content->texts.playLevel;
    Button* store = ui::MakeButton(panel, "StoreButton", w["StoreButton"]);
    store->onClick.AddListener(menu, [menu] { menu->ShowStore(true); });
    b.storeButton = store;
    Button* reward = ui::MakeButton(panel, "RewardButton", w["RewardButton"]);
    b.rewardButton = reward;
    reward->onClick.AddListener(menu, [menu] { menu->ShowScreen(MainMenu::kRewardScreen); });
    return play;
}

}  // namespace


void BuildTopBar(MenuBuild& b) {
    const HudLayout& w = b.content->top;
    Image* pill = ui::MakeImage(b.canvas, "Coins", w["Coins"]);
    MakeIcon(pill->transform(), "CoinIcon", w["CoinIcon"]);
    b.menu->coinsCount = ui::MakeText(pill->transform(), "CoinsValue", w["CoinsValue"]);
}

void BuildNotice(MenuBuild& b) {
    const HudLayout& w = b.content->top;
    Image* back = ui::MakeImage(b.canvas, "Notice", w["Notice"]);
    back->raycastTarget = false;
    b.notice = back->gameObject()->AddComponent<MenuNotice>();
    b.notice->label = ui::MakeText(back->transform(), "Text", w["NoticeText"]);
    back->gameObject()->SetActive(false);
}

void BuildMainScreen(MenuBuild& b, Transform* panel) {
    ui::MakeText(panel, "Title", b.content->main["Title"]);
    BuildMuteSwitches(b, panel);
    BuildProgressMap(b, panel);
    Button* play = BuildButtons(b, panel);
    // Built last, so it is drawn over everything of the screen.
    GameObject* loading = BuildLoadingCover(b, panel);
    MainMenu* menu = b.menu;
    play->onClick.AddListener(menu, [menu, loading] {
        loading->SetActive(true);
        menu->Play();
    });
}
