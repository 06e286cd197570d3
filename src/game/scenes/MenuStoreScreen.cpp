// SPDX-License-Identifier: MIT
// The menu's store panel: the outfit on show on the archer model above it, with the arrows, its name,
// its combat values and the buy button; and the six upgrade rows.
#include <cmath>
#include <cstdio>

#include "game/menu/MainMenu.h"
#include "game/menu/MenuNotice.h"
#include "game/menu/TextFill.h"
#include "game/profile/AudiosManager.h"
#include "game/profile/ProfileManager.h"
#include "game/scenes/MenuScreens.h"
#include "game/scenes/UiBuilder.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

// Fills the store panel and wires its buttons to the menu. A press calls the menu to browse, buy
// or upgrade, and OutfitCard::Refresh then rewrites the name, stats, price and coin from the
// menu's state. Whether something was bought is judged by comparing that state before and after
// the call, and a purchase plays the Celebration. A refused press goes to Refusal, which names the
// price when coins are what is missing. The handlers hold copies of small structs of pointers, so
// the content and the outfits must outlive the panel.
const char* const kPurchaseSound = "Purchase";

Image* MakeIcon(Transform* parent, const std::string& name, const ui::WidgetDef& def) {
    Image* icon = ui::MakeImage(parent, name, def);
    icon->raycastTarget = false;
    return icon;
}

// %g drops trailing zeros, so 2.0 reads "2" and 1.50 reads "1.5". It keeps six significant digits,
// and a long result such as -1.23457e-05 takes 12 characters, within the 16 of the buffer.
std::string Number(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Works on its own copy and changes only a to z, so the bytes of accented letters in UTF-8 pass
// through as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int Balance() { return ProfileManager::instance()->CoinsCount(); }

// Every value of the outfit that changes the fight; protection is the share of each hit it takes.
std::string Stats(const std::string& format, const OutfitDef& o) {
    std::string text = Fill(format, "damage", Number(o.damage));
    text = Fill(text, "range", Number(o.range));
    text = Fill(text, "speed", Number(o.speedMove));
    text = Fill(text, "fireRate", Number(o.fireRate));
    // Rounded to a whole percentage rather than cut off: 0.125 gives 12.5 and shows as 13.
    return Fill(text, "protection", std::to_string(static_cast<int>(std::lround(o.protection * 100.0f))));
}

// What a purchase looks and sounds like: a sparkle about the archer and a chime.
struct Celebration {
    ParticleSystem* sparkle;
    void Play() const {
        sparkle->Play();
        AudiosManager::instance()->PlayingSound(kPurchaseSound);
    }
};

// Why a greyed price does nothing: the coins it takes, shown over the pressed button.
struct Refusal {
    MenuNotice* notice;
    // Points into the menu content's texts, so the handlers share one string.
    const std::string* coinsNeeded;
    void Say(int price, const Button& pressed, MenuNotice::Side side) const {
        notice->Show(Fill(*coinsNeeded, "coins", std::to_string(price)), *pressed.gameObject()->GetComponent<RectTransform>(),
                     side);
    }
};

// What the player sees of the outfit on show besides its price.
struct OutfitCard {
    MainMenu* menu;
    const std::vector<OutfitDef>* outfits;
    const MenuTexts* texts;
    Text* name;
    Text* stats;
    Text* price;
    GameObject* coin;

    void Refresh() const {
        // Comes before ForSale below, which reads the menu's currentPrice.
        menu->PriceUpdate(price);
        const int shown = menu->currentCharacter;
        coin->SetActive(ForSale());
        // The menu's skins follow the outfits' order, so its current number is also the index here
        // and must stay below the outfits' size.
        const OutfitDef& o = (*outfits)[static_cast<size_t>(shown)];
        name->text = Upper(o.name);
        stats->text = Stats(texts->outfitStats, o);
    }
    // The buy button shows a price rather than SELECT or SELECTED.
    bool ForSale() const { return menu->currentPrice != 0 && !menu->IsBuyed(menu->currentCharacter); }
};

// The name doubles as the layout key: LeftArrow needs both "LeftArrow" and "LeftArrowIcon" in the
// store layout.
GameObject* BuildArrow(Transform* panel, const HudLayout& w, const std::string& name, MainMenu* menu,
                       std::function<void()> browse) {
    Button* arrow = ui::MakeButton(panel, name, w[name]);
    MakeIcon(arrow->transform(), "Icon", w[name + "Icon"]);
    arrow->onClick.AddListener(menu, std::move(browse));
    return arrow->gameObject();
}

OutfitCard BuildOutfitControls(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->store;
    MainMenu* menu = b.menu;
    Button* buy = ui::MakeButton(panel, "BuyButton", w["BuyButton"]);
    OutfitCard card{menu,
                    b.outfits,
                    &b.content->texts,
                    ui::MakeText(panel, "OutfitName", w["OutfitName"]),
                    ui::MakeText(panel, "OutfitStats", w["OutfitStats"]),
                    nullptr,
                    MakeIcon(buy->transform(), "Coin", w["BuyCoin"])->gameObject()};
    // Has to be set before the handlers below are made. They copy the card, so a later assignment
    // would leave their copies with the null given above.
    card.price = ui::MakeText(buy->transform(), "Price", w["BuyLabel"]);
    menu->buyBtn = buy;
    const Celebration party{b.sparkle};
    buy->onClick.AddListener(menu, [card, party] {
        // Asked before Buy, because ForSale turns false once the outfit is owned. Selecting an
        // owned outfit gives false here and plays nothing, and a purchase that fails is caught by
        // the IsBuyed check at the end.
        const bool buying = card.ForSale();
        card.menu->Buy();
        card.Refresh();
        // Coins spent on an outfit may leave upgrades out of reach.
        card.menu->PowerupInfo();
        if (buying && card.menu->IsBuyed(card.menu->currentCharacter)) party.Play();
    });
    const Refusal refusal{b.notice, &b.content->texts.coinsNeeded};
    buy->onRefused.AddListener(menu, [card, refusal, buy] {
        // Speaks only when the price is the obstacle. With 300 coins against a price of 500 the
        // message gives 500, the whole price and not the 200 missing.
        if (card.ForSale() && Balance() < card.menu->currentPrice) refusal.Say(card.menu->currentPrice, *buy, MenuNotice::Side::Below);
    });
    menu->leftArr = BuildArrow(panel, w, "LeftArrow", menu, [card] {
        // The menu moves first, since Refresh shows whichever outfit is current when it runs.
        card.menu->LeftArr();
        card.Refresh();
    });
    menu->rightArr = BuildArrow(panel, w, "RightArrow", menu, [card] {
        card.menu->RightArr();
        card.Refresh();
    });
    return card;
}

void BuildUpgradeRows(MenuBuild& b, Transform* board, const OutfitCard& card) {
    const HudLayout& w = b.content->store;
    const UpgradesDef& rows = b.content->upgrades;
    MainMenu* menu = b.menu;
    menu->haveCoin = rows.haveCoin;
    menu->lessCoin = rows.lessCoin;
    for (int i = 0; i < MainMenu::kUpgradeRows; ++i) {
        // The menu's row count drives the loop, so the content must have at least that many rows
        // and the layout a widget for each name from "Row0" on.
        const UpgradeRowDef& def = rows.rows[static_cast<size_t>(i)];
        const std::string name = "Row" + std::to_string(i);
        Transform* row = MakeIcon(board, name, w[name])->transform();
        ui::MakeImage(row, "Icon", def.icon, def.iconColor, w["RowIcon"].at)->raycastTarget = false;
        ui::MakeText(row, "Name", w["RowName"])->text = def.name;
        MakeIcon(row, "Track", w["RowTrack"]);
        MainMenu::PowerupItem item;
        // Made after Track so that it is drawn over it; it starts empty.
        item.progress = MakeIcon(row, "Fill", w["RowFill"]);
        item.progress->fillMethod = Image::FillMethod::Horizontal;
        item.progress->fillAmount = 0;
        item.upgrade = ui::MakeButton(row, "Upgrade", w["RowUpgrade"]);
        item.cost = ui::MakeText(item.upgrade->transform(), "Cost", w["RowCost"]);
        // A bought upgrade may leave the outfit on show out of reach.
        const Celebration party{b.sparkle};
        item.upgrade->onClick.AddListener(menu, [card, i, party] {
            // The balance tells a paid upgrade from a press that bought nothing: 500 before and
            // 380 after celebrates, 500 and 500 does not.
            const int before = Balance();
            card.menu->PowerUpgrade(i);
            card.Refresh();
            if (Balance() < before) party.Play();
        });
        const Refusal refusal{b.notice, &b.content->texts.coinsNeeded};
        Button* upgrade = item.upgrade;
        item.upgrade->onRefused.AddListener(menu, [menu, i, refusal, upgrade] {
            // Read from the menu at the time of the press, since the local item is only a copy and
            // the cost may have changed since the row was built.
            const int cost = menu->powerups[static_cast<size_t>(i)].currentCost;
            // A full row stays silent: it has nothing left to sell, whatever the balance.
            if (!menu->IsFull(i) && Balance() < cost) refusal.Say(cost, *upgrade, MenuNotice::Side::Above);
        });
        // Entry i must be row i, the index both handlers use, so the list has to be empty when the
        // loop starts.
        menu->powerups.push_back(item);
    }
}

}  // namespace


// Needs the menu, sparkle, notice and storeButton of b already set, as the handlers copy these
// pointers or are added to them here.
void BuildStoreScreen(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->store;
    MainMenu* menu = b.menu;
    const OutfitCard card = BuildOutfitControls(b, panel);
    Transform* board = ui::MakeImage(panel, "Board", w["Board"])->transform();
    ui::MakeText(board, "Title", w["Title"]);
    BuildUpgradeRows(b, board, card);
    Button* close = ui::MakeButton(board, "Close", w["Close"]);
    ui::MakeImage(close->transform(), "Icon", w["CloseIcon"])->raycastTarget = false;
    close->onClick.AddListener(menu, [menu] { menu->ShowStore(false); });
    // The store opens on the selected outfit: its label and buttons are made current then.
    b.storeButton->onClick.AddListener(menu, [card] { card.Refresh(); });
}
