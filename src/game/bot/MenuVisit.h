// SPDX-License-Identifier: MIT
#pragma once
// The campaign bot's stop at the main menu between two levels, played from what the menu shows:
// the daily reward when its panel offers one, then the store with a fixed policy, then PLAY.
//
// The store policy: upgrades first, always the row that is least upgraded (the first of equals), so
// the six rows climb together from 25 to 200; once every row reads FULL, the outfits in the store's
// order, each bought as soon as its price is covered (never one further on while an earlier one is
// out of reach); then it wears the outfit it owns with the most damage.

class Button;

namespace bot {

class MenuVisit {
public:
    /// `answerWait`: frames to give the world-time answer, which may open the reward panel, before
    /// going to the store.
    explicit MenuVisit(int answerWait = 0) : answerWait_(answerWait) {}

    /// The button to press now, or null to wait a frame. Call once a frame while the menu shows.
    Button* Next();
    /// Whether a daily reward was taken on this visit.
    bool tookReward() const { return tookReward_; }

private:
    enum class Outfits { Rewind, Scan, Wear, Done };

    Button* Shop();
    Button* NextUpgrade(bool& allFull) const;
    Button* ShopOutfits();
    Button* Scan();
    Button* Wear();

    int answerWait_;
    int frames_ = 0;
    bool tookReward_ = false;
    bool shopped_ = false;
    Outfits outfits_ = Outfits::Rewind;
    int shown_ = 0;            // the outfit on show, counted from the first
    bool outOfReach_ = false;  // an earlier outfit on the list costs more than the balance
    int best_ = -1;            // the owned outfit with the most damage seen
    float bestDamage_ = -1;
};

}  // namespace bot
