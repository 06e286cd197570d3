// The daily reward of the main menu: a ladder of reward days, offered once the world-time service
// has said which day it is.
#include "game/menu/MainMenu.h"

#include "game/profile/ProtectedPrefs.h"

namespace {
const char* const kRewardDateKey = "playinfo";
const char* const kRewardDaysKey = "activity";
}  // namespace

void MainMenu::ReadRewardState() {
    if (ProtectedPrefs::HasKey(kRewardDateKey)) dayCount = ProtectedPrefs::GetInt(kRewardDaysKey, 0);
    // After the last day of the ladder the next reward starts it again.
    if (dayCount >= static_cast<int>(giftDays.size())) dayCount = 0;
}

// Nothing is offered until the world-time service has answered.
void MainMenu::StartRewardCheck() {}
