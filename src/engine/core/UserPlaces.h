// SPDX-License-Identifier: MIT
#pragma once
// Where a player's files go, after the XDG base directories: saves in the data dir, the settings a
// player changes (window.json) in the config dir, the log in the state dir. A --data-dir keeps all
// three in that one folder (tests, mods, a second profile).

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct UserPlaces {
    std::filesystem::path data;
    std::filesystem::path config;
    std::filesystem::path state;
};

/// The places for a run: all in `dataDir` when given, else $XDG_DATA_HOME, $XDG_CONFIG_HOME and
/// $XDG_STATE_HOME (or ~/.local/share, ~/.config, ~/.local/state) with arrowguard/ under each.
UserPlaces ResolveUserPlaces(const std::filesystem::path& dataDir);

/// Files an older version kept in the data dir (window.json, the log) move to their new places,
/// once: a file already at the new place is never overwritten and the old one then stays where it
/// is. Returns one line per file moved or kept, for the log.
std::vector<std::string> MoveOlderFiles(const UserPlaces& places);

/// Before a new run's log: arrowguard.log becomes arrowguard.log.1, .1 becomes .2, and so on;
/// the run `keep` runs back is dropped.
void RotateLog(const std::filesystem::path& log, int keep);

}  // namespace engine
