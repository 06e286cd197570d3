// SPDX-License-Identifier: MIT
#pragma once
// Settings files for tests: the shipped settings with some fields changed or removed.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs.h"

namespace test {

/// One edit: a JSON pointer ("/prefs/desKey") and the new value as JSON text, or none to remove it.
using SettingsEdit = std::pair<std::string, std::optional<std::string>>;

/// The world-time address every test asks: a closed local port, so that no test reaches the real
/// service (the menu then offers no daily reward, as when a player is offline).
inline constexpr const char* kLocalWorldTimeUrl = "http://127.0.0.1:9/api/timezone/Europe/London";

/// Writes `<dir>/<name>` and returns its path: the shipped settings with the world-time address
/// made local (unless an edit sets it), then the edits.
std::filesystem::path WriteSettings(const std::filesystem::path& dir, const std::vector<SettingsEdit>& edits,
                                    const std::string& name = "settings.json");

/// A settings file with only the world-time address made local, written once per test program.
std::filesystem::path OfflineSettings();

/// The `prefs` section of the shipped settings.
PrefsProtection ShippedProtection();

}  // namespace test
