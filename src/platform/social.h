// SPDX-License-Identifier: MIT
#pragma once
// The social-network service: initialisation with a completion callback and the app-activation event.
// Both are recorded in the log and the trace.

#include <functional>

namespace Social {
bool IsInitialized();
/// Starts the service; `onInitComplete` runs on the main loop, in the outside-callbacks stage of this
/// frame, once the service is up. It must not outlive what it captures: capture nothing that can die.
void Init(std::function<void()> onInitComplete);
void ActivateApp();
}  // namespace Social
