// SPDX-License-Identifier: MIT
// The menu's daily reward panel: the ladder of five days, each row with its day, its coins, the
// check mark of a day taken and the button that takes it.
#include "game/menu/MainMenu.h"
#include "game/menu/MenuNotice.h"
#include "game/scenes/MenuScreens.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"

namespace {

// Row i of the ladder takes the i-th fifth of the days' area, from the top.
Transform* MakeSlot(Transform* days, int i, Vector2 area) {
    const float height = area.y / static_cast<float>(MainMenu::kRewardDays);
    const ui::Placement slot{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -height * static_cast<float>(i)}, {area.x, height}};
    return ui::MakeRect(days, "Day" + std::to_string(i + 1), slot)->transform();
}

// Nothing is ticked or takeable until the menu has heard which day it is.
MainMenu::DaySetting BuildDay(const HudLayout& w, Transform* slot, int i, int coins) {
    MainMenu::DaySetting d;
    d.day = static_cast<MainMenu::Day>(i + 1);
    d.rewardCount = coins;
    Transform* row = ui::MakeImage(slot, "Row", w["Row"])->transform();
    d.dayInfo = ui::MakeText(row, "DayInfo", w["DayInfo"]);
    d.dayInfo->text = "DAY " + std::to_string(i + 1);
    ui::MakeImage(row, "RewardCoin", w["RewardCoin"])->raycastTarget = false;
    d.rewardInfo = ui::MakeText(row, "RewardInfo", w["RewardInfo"]);
    d.rewardInfo->text = "+" + std::to_string(coins);
    d.checker = ui::MakeButton(row, "Checker", w["Checker"]);
    ui::MakeImage(d.checker->transform(), "Icon", w["CheckIcon"])->raycastTarget = false;
    d.takeReward = ui::MakeButton(row, "TakeReward", w["TakeReward"]);
    d.checker->SetInteractable(false);
    d.takeReward->SetInteractable(false);
    return d;
}

const std::string& NewsText(const MenuTexts& t, MainMenu::RewardNews news) {
    using News = MainMenu::RewardNews;
    switch (news) {
        case News::Checking: return t.rewardChecking;
        case News::Offline: return t.rewardOffline;
        case News::Ready: return t.rewardReady;
        case News::Restarted: return t.rewardRestarted;
        case News::Taken:
        case News::Claimed: return t.rewardTaken;
    }
    return t.rewardReady;
}

// The panel says why its buttons are grey, or what comes next; a claim closes the panel, so the
// main screen says it too, by the button that opens it.
void BuildStatus(MenuBuild& b, Transform* board) {
    Text* status = ui::MakeText(board, "Status", b.content->reward["Status"]);
    const MenuTexts* texts = &b.content->texts;
    MenuNotice* notice = b.notice;
    Button* rewardButton = b.rewardButton;
    b.menu->rewardNews.Subscribe(status, [status, texts, notice, rewardButton](MainMenu::RewardNews news) {
        status->text = NewsText(*texts, news);
        if (news == MainMenu::RewardNews::Claimed)
            notice->Show(status->text, *rewardButton->gameObject()->GetComponent<RectTransform>(), MenuNotice::Side::Below);
    });
}

}  // namespace


void BuildRewardScreen(MenuBuild& b, Transform* panel) {
    const HudLayout& w = b.content->reward;
    MainMenu* menu = b.menu;
    Transform* board = ui::MakeImage(panel, "Board", w["Board"])->transform();
    ui::MakeText(board, "Title", w["Title"]);
    Transform* days = ui::MakeRect(board, "Days", w["Days"])->transform();
    for (size_t i = 0; i < b.content->rewardDays.size(); ++i) {
        const int day = static_cast<int>(i);
        Transform* slot = MakeSlot(days, day, w["Days"].at.size);
        menu->giftDays.push_back(BuildDay(w, slot, day, b.content->rewardDays[i]));
        menu->giftDays.back().takeReward->onClick.AddListener(menu, [menu] { menu->Claim(); });
    }
    BuildStatus(b, board);
    Button* close = ui::MakeButton(board, "Close", w["Close"]);
    ui::MakeImage(close->transform(), "Icon", w["CloseIcon"])->raycastTarget = false;
    close->onClick.AddListener(menu, [menu] { menu->ShowScreen(MainMenu::kMainScreen); });
}
