// SPDX-License-Identifier: MIT
#pragma once
// Local notifications: channels, and notifications scheduled for a later local time.
//
// Desktop: channels and scheduled notifications are kept in the data dir (they outlive the game).
// A notification whose time has come is shown through the desktop's notification service while the
// game runs, at the next start when it fell due while the game was closed, or by
// `arrowguard --deliver-notifications` (for a user's timer). Each is shown at most once.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

/// How insistently a channel's notifications are shown: none 0, min 1, low 2, default 3, high 4.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long> vibrationPattern;
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    std::string title;
    std::string text;
    DateTime fireTime;       // local time, as Clock::Now() tells it
    std::string smallIcon;   // icon names; empty: the game's own
    std::string largeIcon;
    bool shouldAutoCancel = false;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

namespace Notifications {

/// Registers or updates a channel. False, with one log line, when it cannot be kept (an empty id
/// or name, the data dir not writable).
bool RegisterChannel(const NotificationChannel& channel);

/// Schedules `notification` on a registered channel; earlier ones stay as they are. Its id (above
/// 0), or 0 with one log line when it cannot be scheduled (an unknown channel, an empty title, the
/// data dir not writable).
int SendNotification(const LocalNotification& notification, const std::string& channelId);

/// What is still waiting to be shown, in the order it was scheduled.
std::vector<ScheduledNotification> Scheduled();
std::vector<NotificationChannel> Channels();

}  // namespace Notifications
