// SPDX-License-Identifier: MIT
#include "engine/notifications/DesktopNotifier.h"

// Types and constants only: every function is looked up in the library opened at the first showing.
#include <libnotify/notify.h>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The functions of libnotify this file calls, and the two of GLib it needs (found through
// libnotify, which brings them in).
struct Notify {
    decltype(&notify_is_initted) isInitted = nullptr;
    decltype(&notify_init) init = nullptr;
    // The decltype of each libnotify function gives its pointer the exact signature from the
    // header without linking against the library.
    decltype(&notify_notification_new) create = nullptr;
    decltype(&notify_notification_set_urgency) setUrgency = nullptr;
    decltype(&notify_notification_set_category) setCategory = nullptr;
    decltype(&notify_notification_set_app_name) setAppName = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    std::string error;  // empty: every function was found
};

// The loader keeps one copy open, so a second call costs only the look-ups.
Notify Open(const std::string& file) {
    SharedLibrary lib(file);
    Notify n;
    lib.Bind(n.isInitted, "notify_is_initted");
    lib.Bind(n.init, "notify_init");
    lib.Bind(n.create, "notify_notification_new");
    lib.Bind(n.setUrgency, "notify_notification_set_urgency");
    lib.Bind(n.setCategory, "notify_notification_set_category");
    lib.Bind(n.setAppName, "notify_notification_set_app_name");
    lib.Bind(n.show, "notify_notification_show");
    lib.Bind(n.errorFree, "g_error_free");
    lib.Bind(n.objectUnref, "g_object_unref");
    n.error = lib.error();
    return n;
}

// Default and everything above it become normal urgency and the rest low; critical is not used,
// even for the highest importance.
NotifyUrgency Urgency(NotificationImportance importance) {
    return importance >= NotificationImportance::Default ? NOTIFY_URGENCY_NORMAL : NOTIFY_URGENCY_LOW;
}

std::string IconPath(const std::string& name, const std::filesystem::path& iconDir) {
    // Without this test an empty name would look for a file called just ".png".
    if (name.empty()) return {};
    auto file = iconDir / (name + ".png");
    std::error_code ec;
    // The error_code overload does not throw: an icon that is missing or cannot be examined gives
    // an empty string, and the notification goes out without it.
    return std::filesystem::is_regular_file(file, ec) ? std::filesystem::absolute(file, ec).string() : std::string();
}

}  // namespace

std::string ShowOnDesktop(const Delivery& d, const std::filesystem::path& iconDir, const std::string& library) {
    // Tested before the library is opened. The text returned counts as a failure, so the caller
    // reports the entry as not shown.
    if (d.channel.importance == NotificationImportance::None) return "its channel shows nothing (importance none)";
    const Notify api = Open(library);
    if (!api.error.empty()) return api.error;
    // libnotify is initialised once per process, so later calls find it started and skip init.
    if (!api.isInitted() && !api.init("Arrowguard")) return "the notification library cannot start";
    const LocalNotification& n = d.entry.notification;
    std::string icon = IconPath(n.largeIcon, iconDir);
    if (icon.empty()) icon = IconPath(n.smallIcon, iconDir);
    // A null icon tells libnotify to show none, which happens when neither the large nor the small
    // icon has a file.
    NotifyNotification* note = api.create(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
    api.setUrgency(note, Urgency(d.channel.importance));
    api.setCategory(note, d.channel.id.c_str());
    api.setAppName(note, "Arrowguard");
    GError* error = nullptr;
    std::string outcome;
    if (!api.show(note, &error))
        outcome = error && error->message ? error->message : "the notification service refused it";
    // The message was copied into outcome above, so the error can go now; the unref then gives up
    // the reference that create returned.
    if (error) api.errorFree(error);
    api.objectUnref(note);
    return outcome;
}

// thread_ is the last member declared, so the mutex, the queues and both settings exist before Run
// starts using them. Moving its declaration up would let the thread touch members not yet built.
DesktopNotifier::DesktopNotifier(std::filesystem::path iconDir, std::string library)
    : iconDir_(std::move(iconDir)), library_(std::move(library)), thread_([this] { Run(); }) {}

DesktopNotifier::~DesktopNotifier() {
    {
        // stop_ is set under the lock so that the change cannot fall between the worker's test of
        // its condition and its wait, where the wake-up would be lost. The join then lasts as long
        // as the remaining notifications take.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Appends to the queue and returns without waiting for the desktop; the outcomes come back through
// TakeDone.
void DesktopNotifier::Show(std::vector<Delivery> deliveries) {
    {
        std::lock_guard lock(mutex_);
        for (auto& d : deliveries) queue_.push_back(std::move(d));
    }
    wake_.notify_one();
}

std::vector<Delivery> DesktopNotifier::TakeDone() {
    std::lock_guard lock(mutex_);
    // The exchange empties done_, so each outcome is handed out once.
    return std::exchange(done_, {});
}

void DesktopNotifier::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping, so work queued while the last batch was being
        // shown is picked up without another wake-up.
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything handed over is shown
        auto batch = std::exchange(queue_, {});
        // The desktop calls run without the lock, so Show and TakeDone never wait on the bus. That
        // works because the batch belongs to this thread alone, and iconDir_ and library_ do not
        // change after construction.
        lock.unlock();
        for (auto& d : batch) d.error = ShowOnDesktop(d, iconDir_, library_);
        lock.lock();
        for (auto& d : batch) done_.push_back(std::move(d));
    }
}

}  // namespace engine
