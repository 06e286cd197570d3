// SPDX-License-Identifier: MIT
#pragma once
// Where the game's own modules (the window's, the dates') are found: beside the running binary in
// a build tree, under the prefix's library folder once installed.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The first place of module `file` that exists; empty when none does, with `tried` naming the
/// places looked at.
std::optional<std::filesystem::path> FindModuleFile(const std::string& file, std::string& tried);

}  // namespace engine
