// SPDX-License-Identifier: MIT
#include "game/bot/MenuVisit.h"

#include <string>

#include "game/bot/ScreenReader.h"
#include "game/content/PowerupKinds.h"
#include "platform/ui.h"

namespace bot {
namespace {

constexpr int kUpgradeRows = kPowerupCount;  // the store's rows on screen

// The one take button of the ladder that can be pressed.
Button* TakeButton() {
    for (int day = 1; day <= 5; ++day)
        if (Button* take = ShownButton("Day" + std::to_string(day), "Row/TakeReward")) return take;
    return nullptr;
}

}  // namespace

Button* MenuVisit::Next() {
    ++frames_;
    if (Showing("RewardPanel")) {
        Button* take = TakeButton();
        tookReward_ = tookReward_ || take;
        return take ? take : ShownButton("RewardPanel", "Board/Close");
    }
    if (frames_ < answerWait_) return nullptr;
    if (!shopped_) {
        if (!Showing("StorePanel")) return ShownButton("StoreButton");
        if (Button* b = Shop()) return b;
        shopped_ = true;
    }
    if (Showing("StorePanel")) return ShownButton("StorePanel", "Board/Close");
    return ShownButton("PlayButton");
}

Button* MenuVisit::Shop() {
    bool allFull = false;
    Button* upgrade = NextUpgrade(allFull);
    return allFull ? ShopOutfits() : upgrade;
}

// The least upgraded row, as its fill shows; null when its price is not covered.
Button* MenuVisit::NextUpgrade(bool& allFull) const {
    int row = -1;
    float least = 1.0f - 1e-3f;
    for (int i = 0; i < kUpgradeRows; ++i) {
        const Image* fill = ShownImage("Row" + std::to_string(i), "Fill");
        if (fill && fill->fillAmount < least - 1e-3f) {
            least = fill->fillAmount;
            row = i;
        }
    }
    allFull = row < 0;
    return allFull ? nullptr : ShownButton("Row" + std::to_string(row), "Upgrade");
}

Button* MenuVisit::ShopOutfits() {
    switch (outfits_) {
        case Outfits::Rewind:
            if (Button* left = ShownButton("LeftArrow")) return left;
            shown_ = 0;
            outfits_ = Outfits::Scan;
            return Scan();
        case Outfits::Scan: return Scan();
        case Outfits::Wear: return Wear();
        case Outfits::Done: return nullptr;
    }
    return nullptr;
}

// One outfit after the other from the first: buys the next on the list when it can, notes the
// damage of those it owns.
Button* MenuVisit::Scan() {
    const Text* price = ShownText("BuyButton", "Price");
    if (NumberIn(price)) {
        if (!outOfReach_) {
            if (Button* buy = ShownButton("BuyButton")) return buy;
            outOfReach_ = true;
        }
    } else if (auto damage = NumberAfter(ShownText("StorePanel", "OutfitStats"), "DAMAGE "); damage && *damage >= bestDamage_) {
        bestDamage_ = *damage;
        best_ = shown_;
    }
    if (Button* right = ShownButton("RightArrow")) {
        ++shown_;
        return right;
    }
    outfits_ = Outfits::Wear;
    return Wear();
}

Button* MenuVisit::Wear() {
    if (best_ >= 0 && shown_ != best_) {
        Button* arrow = ShownButton(shown_ > best_ ? "LeftArrow" : "RightArrow");
        if (arrow) shown_ += shown_ > best_ ? -1 : 1;
        return arrow;
    }
    outfits_ = Outfits::Done;
    const Text* label = ShownText("BuyButton", "Price");
    return label && label->text == "SELECT" ? ShownButton("BuyButton") : nullptr;
}

}  // namespace bot
