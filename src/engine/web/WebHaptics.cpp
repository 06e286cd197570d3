// SPDX-License-Identifier: MIT
#include "engine/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(int, web_can_vibrate, (), { return typeof navigator !== "undefined" && typeof navigator.vibrate === "function"; });
EM_JS(void, web_vibrate, (int ms), { navigator.vibrate(ms); });

// A selection is a tick, an impact a short thump.
constexpr int kSelectionMs = 10;
constexpr int kImpactMs = 35;

}  // namespace

namespace engine {

WebHaptics::WebHaptics() : supported_(web_can_vibrate() != 0) {}

void WebHaptics::Play(HapticType type) { web_vibrate(type == HapticType::Selection ? kSelectionMs : kImpactMs); }

}  // namespace engine
