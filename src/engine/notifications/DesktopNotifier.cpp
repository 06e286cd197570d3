#include "engine/notifications/DesktopNotifier.h"

#include <libnotify/notify.h>

namespace engine {
namespace {

NotifyUrgency Urgency(NotificationImportance importance) {
    return importance >= NotificationImportance::Default ? NOTIFY_URGENCY_NORMAL : NOTIFY_URGENCY_LOW;
}

std::string IconPath(const std::string& name, const std::filesystem::path& iconDir) {
    if (name.empty()) return {};
    auto file = iconDir / (name + ".png");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? std::filesystem::absolute(file, ec).string() : std::string();
}

}  // namespace

std::string ShowOnDesktop(const Delivery& d, const std::filesystem::path& iconDir) {
    if (d.channel.importance == NotificationImportance::None) return "its channel shows nothing (importance none)";
    if (!notify_is_initted() && !notify_init("Arrowguard")) return "the notification library cannot start";
    const LocalNotification& n = d.entry.notification;
    std::string icon = IconPath(n.largeIcon, iconDir);
    if (icon.empty()) icon = IconPath(n.smallIcon, iconDir);
    NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
    notify_notification_set_urgency(note, Urgency(d.channel.importance));
    notify_notification_set_category(note, d.channel.id.c_str());
    notify_notification_set_app_name(note, "Arrowguard");
    GError* error = nullptr;
    std::string outcome;
    if (!notify_notification_show(note, &error))
        outcome = error && error->message ? error->message : "the notification service refused it";
    if (error) g_error_free(error);
    g_object_unref(note);
    return outcome;
}

DesktopNotifier::DesktopNotifier(std::filesystem::path iconDir)
    : iconDir_(std::move(iconDir)), thread_([this] { Run(); }) {}

DesktopNotifier::~DesktopNotifier() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DesktopNotifier::Show(std::vector<Delivery> deliveries) {
    {
        std::lock_guard lock(mutex_);
        for (auto& d : deliveries) queue_.push_back(std::move(d));
    }
    wake_.notify_one();
}

std::vector<Delivery> DesktopNotifier::TakeDone() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void DesktopNotifier::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything handed over is shown
        auto batch = std::exchange(queue_, {});
        lock.unlock();
        for (auto& d : batch) d.error = ShowOnDesktop(d, iconDir_);
        lock.lock();
        for (auto& d : batch) done_.push_back(std::move(d));
    }
}

}  // namespace engine
