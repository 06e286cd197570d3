// SPDX-License-Identifier: MIT
#pragma once
// Where the game's own parts (its content, the window module) are found: beside the running
// binary in a build tree, or under the install prefix, wherever the game is started from.

#include <filesystem>
#include <vector>

namespace engine {

/// `inBuildTree` then `installed`, both relative to the running binary's folder; empty when the
/// binary's own path cannot be read.
std::vector<std::filesystem::path> BinaryPlaces(const std::filesystem::path& inBuildTree,
                                                const std::filesystem::path& installed);

}  // namespace engine
