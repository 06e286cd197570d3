// SPDX-License-Identifier: MIT
#pragma once
// The one JSON reader for text from outside the game (content, settings, replays, the files of the
// data dir). Its limits hold while it reads, so no input costs more than its bytes: nesting, list
// lengths and texts are bounded, a key given twice is refused.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kDeepestJson = 32;           // levels of nesting; data/ uses 8
inline constexpr std::size_t kMostJsonEntries = 10'000;   // elements of one array or members of one object
inline constexpr std::size_t kLongestJsonText = 1'000;    // bytes of one text or key
inline constexpr std::uintmax_t kLargestJsonFile = 8u << 20;

struct JsonFault {
    std::string path;  // the field being read, "levels[2].waves[0]"; empty at the top
    std::string what;  // "nested deeper than 32 levels"
};

/// Parses `text` into `out`; the fault when it is not JSON or breaks a limit above.
std::optional<JsonFault> ParseJson(std::string_view text, nlohmann::json& out);

/// Reads a whole file that must be a regular file of at most `largest` bytes (a FIFO, a device or
/// /dev/zero is refused before anything is read). Empty with `fault` set when it cannot be.
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::uintmax_t largest,
                                         std::string& fault);

/// A value fit for an error message: scalars as they are, a list or object cut short.
std::string BriefJson(const nlohmann::json& value);

}  // namespace engine
