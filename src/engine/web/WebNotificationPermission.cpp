// SPDX-License-Identifier: MIT
#include "engine/web/WebNotificationPermission.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/notifications/NotificationSystem.h"

namespace {

// Watches the highest id among the scheduled reminders and asks for permission once, when that id
// rises.
EM_JS(void, web_ask_notification_permission, (), {
    if (typeof Notification !== "undefined" && Notification.permission === "default")
        Notification.requestPermission().catch(function() {});
});

}  // namespace

namespace engine {

void WebNotificationPermission::RunCallbacks() {
    auto* notifications = NotificationSystem::Find();
    if (asked_ || !notifications) return;
    int newest = 0;
    for (const auto& s : notifications->store().scheduled()) newest = std::max(newest, s.id);
    // The first look only records the highest id, so reminders already scheduled by then do not
    // trigger the question.
    if (seen_ && newest > newest_) {
        asked_ = true;
        web_ask_notification_permission();
    }
    seen_ = true;
    newest_ = newest;
}

}  // namespace engine
