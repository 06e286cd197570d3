// SPDX-License-Identifier: MIT
#pragma once
// Runs the game's own binary as a program, the way a player or a script starts it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    int status = -1;  // exit status; -1 when killed by a signal
    std::string err;  // everything written to stderr
};

/// Runs `arrowguard args...` with `dir` as the working directory (stderr kept in dir/err), with
/// OfflineSettings() unless `args` name settings. `binary` is the build's game unless given.
ProcessResult RunGame(const std::filesystem::path& dir, const std::vector<std::string>& args,
                      const std::filesystem::path& binary = {});

/// A copy of the shipped content in `dir`/content, with `file` changed by `edit` (its whole text).
std::filesystem::path ContentCopy(const std::filesystem::path& dir, const std::string& file,
                                  const std::function<void(std::string&)>& edit);

std::string ReadText(const std::filesystem::path& file);

}  // namespace test
