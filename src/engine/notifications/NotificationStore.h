// SPDX-License-Identifier: MIT
#pragma once
// The channels and scheduled notifications, kept in one JSON file of the data dir. Every change is
// written to a new file that then replaces the old one, so a crash leaves the old or the new state.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications.h"

namespace engine {

class NotificationStore {
public:
    using LogFn = std::function<void(std::string_view)>;
    /// Reads the file; a damaged one is moved aside (one log line) and the store starts empty.
    NotificationStore(std::filesystem::path file, LogFn log);

    const std::filesystem::path& file() const { return file_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
    const NotificationChannel* FindChannel(std::string_view id) const;

    bool PutChannel(const NotificationChannel& channel);
    /// The new entry's id, or 0 when the file cannot be written (nothing changes then).
    int Add(std::string channel, const LocalNotification& notification);
    /// Removes and returns the entries due at `now`, earliest first; the file is rewritten first.
    std::vector<ScheduledNotification> TakeDue(DateTime now);
    std::optional<DateTime> EarliestFireTime() const;

private:
    void Load();
    bool Save();

    std::filesystem::path file_;
    LogFn log_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

}  // namespace engine
