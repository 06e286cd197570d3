// SPDX-License-Identifier: MIT
#pragma once
// The analytics service: its start-up and progression events. Each call is appended at once as one
// JSON line with a timestamp to analytics.jsonl in the data dir (a crash loses none), and traced.

#include <string_view>

enum class ProgressionStatus { Start, Complete, Fail };

namespace Analytics {
/// Starts the service; its configuration is its own.
void Initialize();
bool IsInitialized();
void ProgressionEvent(ProgressionStatus status, std::string_view progression);
void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score);
}  // namespace Analytics
