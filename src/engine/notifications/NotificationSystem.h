// SPDX-License-Identifier: MIT
#pragma once
// Local notifications of the desktop: kept in <dataDir>/notifications.json; in the outside-callbacks
// stage of each frame the ones whose time has come (by Clock::Now()) are handed to the desktop's
// notification service on a thread of their own, and their outcome is logged and traced.

#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/notifications/DesktopNotifier.h"
#include "engine/notifications/NotificationStore.h"

namespace engine {

class Engine;

class NotificationSystem final : public EngineSystem {
public:
    /// `library`: the notification library, opened when the first one is shown.
    explicit NotificationSystem(Engine& engine, std::string library = kNotifyLibrary);
    ~NotificationSystem() override;

    static NotificationSystem* Find();

    const NotificationStore& store() const { return store_; }
    bool RegisterChannel(const NotificationChannel& channel);
    int Send(const LocalNotification& notification, const std::string& channelId);
    void RunCallbacks() override;
    /// Shows the due ones on the calling thread (for the command line); how many were shown.
    int DeliverDueNow();

private:
    std::vector<Delivery> TakeDue();
    void Report(const Delivery& delivery);

    Engine& engine_;
    NotificationStore store_;
    std::string library_;
    std::unique_ptr<DesktopNotifier> notifier_;  // started when the first one falls due
};

}  // namespace engine
