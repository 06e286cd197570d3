// SPDX-License-Identifier: MIT
#include "engine/core/BinaryPlaces.h"

namespace engine {

// Joins both folders to the directory of the running binary, which Linux names through
// /proc/self/exe, so the current working directory plays no part.
std::vector<std::filesystem::path> BinaryPlaces(const std::filesystem::path& inBuildTree,
                                                const std::filesystem::path& installed) {
    std::error_code ec;
    std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return {};
    return {bin / inBuildTree, (bin / installed).lexically_normal()};
}

}  // namespace engine
