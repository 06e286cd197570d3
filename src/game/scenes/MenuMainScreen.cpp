// The menu's main screen: title, mute switches, progress map, play, store and reward buttons, and
// the loading cover that the play button raises; and the coin balance over every screen.
#include "game/menu/MainMenu.h"
#include "game/scenes/MapPictures.h"
#include "game/scenes/MenuScreens.h"
#include "platform/ui.h"

namespace {

using ui::Hex;

const ui::Placement kFill{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

Image* MakeWidgetImage(Transform* parent, const MenuBuild& b, const std::string& name, const std::string& widget,
                       const std::string& sprite) {
    const MenuWidgetDef& w = b.content->Widget(widget);
    return ui::MakeImage(parent, name, sprite, w.color, w.at);
}

Button* MakeWidgetButton(Transform* parent, const MenuBuild& b, const std::string& name, const std::string& widget) {
    const MenuWidgetDef& w = b.content->Widget(widget);
    return ui::MakeButton(parent, name, w.text, w.color, w.at, w.fontSize);
}

// An icon centred on its button, a little smaller than it.
void AddIcon(Button* button, const std::string& sprite, float share = 0.7f) {
    Vector2 size = button->gameObject()->GetComponent<RectTransform>()->size() * share;
    ui::MakeImage(button->transform(), "Icon", sprite, Hex(0xffffff), {kFill.anchor, kFill.pivot, {0, 0}, size})->raycastTarget = false;
}

// Each switch hides itself and shows the other when pressed.
void BuildMuteSwitches(MenuBuild& b, Transform* panel) {
    MainMenu* menu = b.menu;
    Button* mute = MakeWidgetButton(panel, b, "Mute", "mute");
    AddIcon(mute, "speaker");
    Button* unmute = MakeWidgetButton(panel, b, "Unmute", "mute");
    AddIcon(unmute, "speakerOff");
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
    MainMenu* menu = b.menu;
    Image* board = MakeWidgetImage(panel, b, "ProgressMap", "mapBoard", "rounded");
    Transform* t = board->transform();
    menu->map1 = MakeWidgetImage(t, b, "Map1", "map1", menu->maps[0].mapSprite);
    menu->map2 = MakeWidgetImage(t, b, "Map2", "map2", menu->maps[1].mapSprite);
    MakeWidgetImage(t, b, "MapArrow", "mapArrow", "arrowRight");
    const MenuWidgetDef& bar = b.content->Widget("levelBar");
    ui::MakeImage(t, "LevelTrack", "pill", bar.color, bar.at);
    menu->levelProgress = ui::MakeImage(t, "LevelProgress", "pill", menu->maps[0].mapColor, bar.at);
    menu->levelProgress->fillMethod = Image::FillMethod::Horizontal;
    menu->levelProgress->fillAmount = 0;
    for (Image* image : {board, menu->map1, menu->map2, menu->levelProgress}) image->raycastTarget = false;
}

// The cover keeps the pointer off the buttons while the battle loads.
GameObject* BuildLoadingCover(MenuBuild& b, Transform* panel) {
    Image* cover = MakeWidgetImage(panel, b, "Loading", "loading", "rect");
    const MenuWidgetDef& label = b.content->Widget("loading");
    const MenuWidgetDef& bar = b.content->Widget("loadingBar");
    ui::MakeImage(cover->transform(), "Track", "pill", Hex(0xffffff, 0.25f), bar.at);
    b.menu->progress = ui::MakeImage(cover->transform(), "Bar", "pill", bar.color, bar.at);
    b.menu->progress->fillMethod = Image::FillMethod::Horizontal;
    b.menu->progress->fillAmount = 0;
    ui::Placement above = bar.at;
    above.position.y += bar.at.size.y + label.fontSize;
    above.size.y = label.fontSize * 1.5f;
    ui::MakeText(cover->transform(), "Label", label.text, label.fontSize, Hex(0xffffff), above);
    cover->gameObject()->SetActive(false);
    return cover->gameObject();
}

// Returns the play button; its binding waits for the loading cover.
Button* BuildButtons(MenuBuild& b, Transform* panel) {
    MainMenu* menu = b.menu;
    Button* play = MakeWidgetButton(panel, b, "PlayButton", "play");
    Button* store = MakeWidgetButton(panel, b, "StoreButton", "store");
    store->onClick.AddListener(menu, [menu] { menu->ShowStore(true); });
    Button* reward = MakeWidgetButton(panel, b, "RewardButton", "reward");
    reward->onClick.AddListener(menu, [menu] { menu->ShowScreen(MainMenu::kRewardScreen); });
    return play;
}

}  // namespace

void BuildTopBar(MenuBuild& b) {
    Image* pill = MakeWidgetImage(b.canvas, b, "Coins", "coins", "rounded");
    const Vector2 size = pill->gameObject()->GetComponent<RectTransform>()->size();
    const float icon = size.y * 0.76f;
    ui::MakeImage(pill->transform(), "CoinIcon", "coin", Hex(0xffc93c), {{0, 0.5f}, {0, 0.5f}, {14, 0}, {icon, icon}});
    const float fontSize = b.content->Widget("coins").fontSize;
    b.menu->coinsCount = ui::MakeText(pill->transform(), "CoinsValue", "0", fontSize, Hex(0xffffff),
                                      {{1, 0.5f}, {1, 0.5f}, {-24, 0}, {size.x - icon - 40, size.y}}, TextAnchor::MiddleRight);
}

void BuildMainScreen(MenuBuild& b, Transform* panel) {
    const MenuWidgetDef& title = b.content->Widget("title");
    ui::MakeText(panel, "Title", title.text, title.fontSize, title.color, title.at)->outlineColor = Hex(0x1d2b3a);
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
