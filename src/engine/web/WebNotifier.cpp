// SPDX-License-Identifier: MIT
// Notifications in the browser: the Notification API, while the page is open. A reminder that
// fell due while the page was closed is kept in the save and shown at the next visit, as on the
// desktop. Showing one never waits, so it is shown on the page's thread as it falls due.
#include <emscripten/emscripten.h>

#include <utility>

#include "engine/notifications/DesktopNotifier.h"

namespace {

// 1 shown, 0 no permission, -1 no Notification API.
EM_JS(int, web_show_notification, (const char* title, const char* body, const char* icon, const char* tag), {
    if (typeof Notification === "undefined") return -1;
    if (Notification.permission !== "granted") return 0;
    var options = {body : UTF8ToString(body), tag : UTF8ToString(tag)};
    var i = UTF8ToString(icon);
    if (i) options.icon = i;
    new Notification(UTF8ToString(title), options);
    return 1;
});

// The page serves the content's icons beside itself (icons/<name>.png).
std::string IconUrl(const std::string& name, const std::filesystem::path& iconDir) {
    if (name.empty()) return {};
    std::error_code ec;
    return std::filesystem::is_regular_file(iconDir / (name + ".png"), ec) ? "icons/" + name + ".png" : std::string();
}

}  // namespace

namespace engine {

std::string ShowOnDesktop(const Delivery& d, const std::filesystem::path& iconDir, const std::string& /*library*/) {
    const LocalNotification& n = d.entry.notification;
    std::string icon = IconUrl(n.largeIcon, iconDir);
    if (icon.empty()) icon = IconUrl(n.smallIcon, iconDir);
    int shown = web_show_notification(n.title.c_str(), n.text.c_str(), icon.c_str(), d.channel.id.c_str());
    if (shown < 0) return "this browser has no notifications";
    if (shown == 0) return "notifications are not allowed for this page";
    return {};
}

DesktopNotifier::DesktopNotifier(std::filesystem::path iconDir, std::string library)
    : iconDir_(std::move(iconDir)), library_(std::move(library)) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Show(std::vector<Delivery> deliveries) {
    for (auto& d : deliveries) {
        d.error = ShowOnDesktop(d, iconDir_, library_);
        done_.push_back(std::move(d));
    }
}

std::vector<Delivery> DesktopNotifier::TakeDone() { return std::exchange(done_, {}); }

}  // namespace engine
