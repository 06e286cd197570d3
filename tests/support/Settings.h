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

/// Writes `<dir>/<name>` and returns its path.
std::filesystem::path WriteSettings(const std::filesystem::path& dir, const std::vector<SettingsEdit>& edits,
                                    const std::string& name = "settings.json");

/// The `prefs` section of the shipped settings.
PrefsProtection ShippedProtection();

}  // namespace test
