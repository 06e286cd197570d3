// SPDX-License-Identifier: MIT
#include "engine/notifications/NotificationSystem.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

// The store reads its file, and may log a damaged one, while this constructor runs. Its log
// function therefore depends on the engine alone and not on members set up later.
NotificationSystem::NotificationSystem(Engine& engine, std::string library)
    : engine_(engine),
      store_(engine.dataDir() / "notifications.json", [&engine](std::string_view line) { engine.Log(line); }),
      library_(std::move(library)) {}

NotificationSystem::~NotificationSystem() {
    notifier_.reset();  // shows what was handed over
}

NotificationSystem* NotificationSystem::Find() {
    return Engine::Find<NotificationSystem>();
}

bool NotificationSystem::RegisterChannel(const NotificationChannel& channel) {
    // Both are refused here because ChannelFrom requires the two keys and Send finds a channel by
    // its id.
    if (channel.id.empty() || channel.name.empty()) {
        engine_.Log("notifications: a channel needs an id and a name");
        return false;
    }
    if (!store_.PutChannel(channel)) return false;
    TraceLine("notificationChannel").Str("id", channel.id).Int("importance", static_cast<int>(channel.importance));
    return true;
}

int NotificationSystem::Send(const LocalNotification& notification, const std::string& channelId) {
    // The channel must be registered first. Only its id is stored with the entry, and its settings
    // are looked up when the entry falls due.
    if (!store_.FindChannel(channelId)) {
        engine_.Log("notifications: no channel \"" + channelId + "\"; the notification is not scheduled");
        return 0;
    }
    if (notification.title.empty()) {
        engine_.Log("notifications: a notification needs a title");
        return 0;
    }
    int id = store_.Add(channelId, notification);
    // An id of 0 means that the file could not be written; the store has logged that and undone
    // the change, so there is nothing to trace.
    if (id)
        TraceLine("notificationScheduled").Int("id", id).Str("channel", channelId).Str("fireTime",
                                                                                       notification.fireTime.ToIsoText());
    return id;
}

std::vector<Delivery> NotificationSystem::TakeDue() {
    std::vector<Delivery> due;
    auto earliest = store_.EarliestFireTime();
    // Most frames end here, with the list left unpartitioned. The clock is read again below, so an
    // entry that falls due between the two readings is taken as well.
    if (!earliest || *earliest > Clock::Now()) return due;
    for (auto& entry : store_.TakeDue(Clock::Now())) {
        // The look-up needs entry.channel, so it has to come before the entry is moved into the
        // delivery. If the channel is not in the store, a default one takes its place.
        const NotificationChannel* channel = store_.FindChannel(entry.channel);
        Delivery d{std::move(entry), channel ? *channel : NotificationChannel{}, {}};
        due.push_back(std::move(d));
    }
    return due;
}

void NotificationSystem::RunCallbacks() {
    // Outcomes are collected before new work is handed over, so a notification given to the thread
    // in this frame is normally reported in a later one.
    if (notifier_)
        for (auto& d : notifier_->TakeDone()) Report(d);
    auto due = TakeDue();
    if (due.empty()) return;
    // Created once and then kept, so a game in which nothing falls due never starts the thread.
    if (!notifier_) notifier_ = std::make_unique<DesktopNotifier>(engine_.contentDir() / "icons", library_);
    notifier_->Show(std::move(due));
}

int NotificationSystem::DeliverDueNow() {
    int shown = 0;
    for (auto& d : TakeDue()) {
        d.error = ShowOnDesktop(d, engine_.contentDir() / "icons", library_);
        // Adds 1 for an empty error and 0 otherwise: three due entries of which one fails give 2.
        shown += d.error.empty();
        Report(d);
    }
    return shown;
}

// Called from RunCallbacks and DeliverDueNow, never from the notifier's thread, so logging and
// tracing stay on the caller's thread.
void NotificationSystem::Report(const Delivery& d) {
    const std::string title = "\"" + d.entry.notification.title + "\"";
    if (d.error.empty()) {
        engine_.Log("notifications: shown #" + std::to_string(d.entry.id) + " " + title);
        TraceLine("notificationShown").Int("id", d.entry.id).Str("channel", d.entry.channel);
    } else {
        engine_.Log("notifications: #" + std::to_string(d.entry.id) + " " + title + " not shown: " + d.error);
        TraceLine("notificationFailed").Int("id", d.entry.id).Str("error", d.error);
    }
}

}  // namespace engine

namespace Notifications {

bool RegisterChannel(const NotificationChannel& channel) {
    auto* s = engine::NotificationSystem::Find();
    return s && s->RegisterChannel(channel);
}

int SendNotification(const LocalNotification& notification, const std::string& channelId) {
    auto* s = engine::NotificationSystem::Find();
    // Without a running system the result is 0, the same as when Send refuses or cannot store the
    // notification.
    return s ? s->Send(notification, channelId) : 0;
}

std::vector<ScheduledNotification> Scheduled() {
    auto* s = engine::NotificationSystem::Find();
    // Returns a copy, so the caller may keep the list while the store goes on changing.
    return s ? s->store().scheduled() : std::vector<ScheduledNotification>{};
}

std::vector<NotificationChannel> Channels() {
    auto* s = engine::NotificationSystem::Find();
    return s ? s->store().channels() : std::vector<NotificationChannel>{};
}

}  // namespace Notifications
