// SPDX-License-Identifier: MIT
#pragma once
// Shows notifications through the desktop's notification service (libnotify over the session bus).
// Its calls can wait on the bus, so the running game makes them on a thread of their own. libnotify
// and GLib are opened when a notification is first shown, not at start.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/notifications.h"

namespace engine {

struct Delivery {
    ScheduledNotification entry;
    NotificationChannel channel;  // a copy: the store may change meanwhile
    std::string error;            // empty: shown
};

inline constexpr const char* kNotifyLibrary = "libnotify.so.4";

/// One notification, now, on the calling thread. Empty when shown, else what went wrong (also
/// when `library`, the notification library, cannot be opened). Icons are looked up as
/// <iconDir>/<name>.png.
std::string ShowOnDesktop(const Delivery& delivery, const std::filesystem::path& iconDir,
                          const std::string& library = kNotifyLibrary);

class DesktopNotifier {
public:
    explicit DesktopNotifier(std::filesystem::path iconDir, std::string library = kNotifyLibrary);
    /// Shows what was handed over before it returns.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    void Show(std::vector<Delivery> deliveries);
    /// The deliveries that were tried since the last call, with their outcome.
    std::vector<Delivery> TakeDone();

private:
    void Run();

    std::filesystem::path iconDir_;
    std::string library_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Delivery> queue_;
    std::vector<Delivery> done_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
