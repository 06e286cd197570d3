// The menu's store panel; the archer model above it shows the outfit on show.
#include "game/menu/MainMenu.h"
#include "game/scenes/MenuScreens.h"
#include "platform/ui.h"

namespace {

using Kind = HudLayout::Kind;

constexpr HudLayout::Spec kWidgets[] = {
    {"Board", Kind::Image}, {"Title", Kind::Text}, {"Close", Kind::Button}, {"CloseIcon", Kind::Image}};

}  // namespace

std::span<const HudLayout::Spec> StoreScreenWidgets() { return kWidgets; }

void BuildStoreScreen(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->store;
    MainMenu* menu = b.menu;
    Transform* board = ui::MakeImage(panel, "Board", w["Board"])->transform();
    ui::MakeText(board, "Title", w["Title"]);
    Button* close = ui::MakeButton(board, "Close", w["Close"]);
    ui::MakeImage(close->transform(), "Icon", w["CloseIcon"])->raycastTarget = false;
    close->onClick.AddListener(menu, [menu] { menu->ShowStore(false); });
}
