// The menu's store panel; the archer model above it shows the outfit on show.
#include "game/menu/MainMenu.h"
#include "game/scenes/MenuScreens.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"

void BuildStoreScreen(MenuBuild& b, Transform* panel) {
    MainMenu* menu = b.menu;
    const MenuWidgetDef& back = b.content->Widget("storePanel");
    Image* board = ui::MakeImage(panel, "Board", "rounded", back.color, back.at);
    const MenuWidgetDef& title = b.content->Widget("storeTitle");
    ui::MakeText(board->transform(), "Title", title.text, title.fontSize, title.color, title.at);
    const MenuWidgetDef& close = b.content->Widget("storeClose");
    Button* closeButton = ui::MakeButton(board->transform(), "Close", close.text, close.color, close.at, close.fontSize);
    const Vector2 icon = close.at.size * 0.55f;
    ui::MakeImage(closeButton->transform(), "Icon", "cross", ui::Hex(0xffffff), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, icon})
        ->raycastTarget = false;
    closeButton->onClick.AddListener(menu, [menu] { menu->ShowStore(false); });
}
