// SPDX-License-Identifier: MIT
// The daily reward of the main menu: a ladder of reward days, offered once the world-time service
// has said which day it is, and the reminder scheduled when a reward is taken.
#include <memory>

#include "game/menu/MainMenu.h"
#include "game/menu/WorldTimeAnswer.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/ui.h"

namespace {

const char* const kChannelId = "channel_id";
const char* const kLargeIcon = "large_icon_1";
constexpr float kPanelDelay = 0.2f;
constexpr double kReminderHours = 22;

bool SameDate(DateTime a, DateTime b) {
    return a.Day() == b.Day() && a.Month() == b.Month() && a.Year() == b.Year();
}

}  // namespace

void MainMenu::ReadRewardState() {
    if (ProtectedPrefs::HasKey(SaveKeys::kRewardDate)) dayCount = ProtectedPrefs::GetInt(SaveKeys::kRewardDays, 0);
    // After the last day of the ladder the next reward starts it again.
    if (dayCount >= static_cast<int>(giftDays.size())) dayCount = 0;
}

// Read when the check answers, the first moment it is compared: reading the culture's date forms
// loads their library, which the menu's first frame does not need.
void MainMenu::ReadRewardDate() {
    if (!ProtectedPrefs::HasKey(SaveKeys::kRewardDate)) return;
    // Written in the culture of its day: after a change of the device's language it no longer
    // reads, and the minimum date makes the ladder start again at day 1.
    lastGiftDateTime = Clock::Parse(ProtectedPrefs::GetString(SaveKeys::kRewardDate, ""));
    if (lastGiftDateTime == DateTime::MinValue())
        Debug::Log("daily reward: the date of the last reward does not read in this culture");
}

void MainMenu::StartRewardCheck() {
    Tell(RewardNews::Checking);
    StartRoutine(CheckInternetConnection([this](bool isConnected) { TimeChecked(isConnected); }));
}

Routine MainMenu::CheckInternetConnection(std::function<void(bool)> action) {
    const Http::ServiceSettings& service = Http::WorldTime();
    std::shared_ptr<const WebRequest> request = Http::Get(service.url, service.timeoutMs);
    // A named awaiter: this compiler destroys a temporary one twice when the routine ends.
    WaitUntil answered{[request] { return request->isDone(); }};
    co_await answered;
    if (request->isError()) {
        action(false);
        co_return;
    }
    today = WorldTimeAnswer::Today(request->text());
    timeKnown_ = today != DateTime::MinValue();
    action(timeKnown_);
}

// Only the calendar dates count, never the time of day.
void MainMenu::TimeChecked(bool isConnected) {
    ReadRewardDate();
    if (!isConnected) {
        Tell(RewardNews::Offline);
        return;
    }
    if (SameDate(today.AddDays(-1), lastGiftDateTime)) {
        gifted = false;
        CheckGift();
        Tell(RewardNews::Ready);
    } else if (SameDate(today, lastGiftDateTime)) {
        gifted = true;
        Tell(RewardNews::Taken);
    } else {
        // A run of days that a missed day ended: the player should hear why day 1 is back. Not
        // for a first reward, nor for a date that no longer reads or lies ahead of today.
        const bool restarted =
            dayCount > 0 && lastGiftDateTime != DateTime::MinValue() && lastGiftDateTime < today;
        dayCount = 0;
        gifted = false;
        CheckGift();
        Tell(restarted ? RewardNews::Restarted : RewardNews::Ready);
    }
    CreateNotificationChannel();
}

void MainMenu::CheckGift() {
    for (size_t i = 0; i < giftDays.size(); ++i) {
        const DaySetting& d = giftDays[i];
        const int index = static_cast<int>(i);
        d.checker->SetInteractable(index < dayCount);
        d.rewardInfo->text = "+" + std::to_string(d.rewardCount);
        d.takeReward->SetInteractable(index == dayCount);
        d.dayInfo->text = "DAY " + std::to_string(static_cast<int>(d.day));
    }
    StartRoutine(_wait(kPanelDelay, [this] { ShowScreen(kRewardScreen); }));
}

void MainMenu::Claim() {
    if (gifted || !timeKnown_) return;
    if (dayCount >= static_cast<int>(giftDays.size())) dayCount = 0;
    const DaySetting& d = giftDays[static_cast<size_t>(dayCount)];
    d.checker->SetInteractable(true);
    // The day is paid: its button no longer offers it.
    d.takeReward->SetInteractable(false);
    ProfileManager::instance()->AddCoins(d.rewardCount);
    gifted = true;
    lastGiftDateTime = today;
    dayCount = dayCount + 1;
    ProtectedPrefs::SetInt(SaveKeys::kRewardDays, dayCount);
    ProtectedPrefs::SetString(SaveKeys::kRewardDate, Clock::LongDateText(lastGiftDateTime));
    ShowScreen(kMainScreen);
    Tell(RewardNews::Claimed);
    ShowNotification();
}

// The service keeps the channel; a failure costs one log line and nothing else.
void MainMenu::CreateNotificationChannel() {
    NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = NotificationImportance::High;
    Notifications::RegisterChannel(channel);
}

// Every reward schedules a reminder of its own; earlier ones stay. The reward is already paid and
// stored, so a failure here only costs the reminder.
void MainMenu::ShowNotification() {
    LocalNotification reminder;
    reminder.title = giftTitle;
    reminder.text = giftDescription;
    reminder.fireTime = Clock::Now().AddHours(kReminderHours);
    reminder.largeIcon = kLargeIcon;
    Notifications::SendNotification(reminder, kChannelId);
}
