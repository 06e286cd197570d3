// SPDX-License-Identifier: MIT
#pragma once
// A desktop notification service of the test's own: a private session bus (dbus-daemon) with a
// server of org.freedesktop.Notifications on it that records every notification it is asked to show.
// While it lives, DBUS_SESSION_BUS_ADDRESS names its bus.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"

namespace test {

struct ShownNotification {
    std::string appName;
    std::string summary;
    std::string body;
    std::string icon;
    int urgency = -1;
};

class FakeNotificationService {
public:
    FakeNotificationService();
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    /// Whether the bus and the server are up (false when dbus-daemon is missing).
    bool running() const { return running_; }
    std::vector<ShownNotification> Shown();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<ScopedEnv> env_;
    bool running_ = false;
};

}  // namespace test
