// SPDX-License-Identifier: MIT
#pragma once
// Reads a SQLite write-ahead log the way SQLite's recovery does, to find one it would throw away
// with committed transactions in it: a header that does not check, or a broken frame followed by
// commits of the same log. (A torn last transaction after a kill is normal and not reported.)

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Why SQLite would discard committed frames of `wal`; empty when it would not (or there is none).
std::optional<std::string> DiscardedWal(const std::filesystem::path& wal);

}  // namespace engine
