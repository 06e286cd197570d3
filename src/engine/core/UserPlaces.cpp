// SPDX-License-Identifier: MIT
#include "engine/core/UserPlaces.h"

#include <cstdlib>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Works out where a player's files live and tidies what earlier runs left there. Base picks one
// folder from the environment: the XDG variable if it holds an absolute path, else a folder under
// HOME, else the temporary directory. ResolveUserPlaces builds the three places from it, and
// MoveOlderFiles and RotateLog then work on such paths, reporting or passing over file errors
// instead of throwing them.
fs::path Base(const char* variable, const char* underHome) {
    if (const char* xdg = std::getenv(variable); xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "arrowguard";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / underHome / "arrowguard";
    return fs::temp_directory_path() / "arrowguard";
}

fs::path Numbered(const fs::path& log, int n) { return fs::path(log.string() + "." + std::to_string(n)); }

// A rename, or a copy and a removal across file systems; the source stays unless the copy is whole.
bool Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (!ec) return true;
    // With copy_options::none the copy fails when the target exists, so nothing is overwritten on
    // this path.
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) return false;
    fs::remove(from, ec);
    return true;
}

}  // namespace

UserPlaces ResolveUserPlaces(const fs::path& dataDir) {
    if (!dataDir.empty()) return {dataDir, dataDir, dataDir};
    return {Base("XDG_DATA_HOME", ".local/share"), Base("XDG_CONFIG_HOME", ".config"), Base("XDG_STATE_HOME", ".local/state")};
}

std::vector<std::string> MoveOlderFiles(const UserPlaces& places) {
    std::vector<std::string> lines;
    const std::pair<const char*, fs::path> files[] = {{"window.json", places.config}, {"arrowguard.log", places.state}};
    for (const auto& [name, dir] : files) {
        const fs::path from = places.data / name, to = dir / name;
        std::error_code ec;
        // With a single data folder the old and new paths are the same, so there is nothing to
        // move.
        if (dir == places.data || !fs::is_regular_file(from, ec)) continue;
        if (fs::exists(to, ec)) {
            lines.push_back(from.string() + " kept: " + to.string() + " is already there");
        } else if (Move(from, to)) {
            lines.push_back(from.string() + " moved to " + to.string());
        } else {
            lines.push_back(from.string() + " could not be moved to " + to.string() + "; it stays");
        }
    }
    return lines;
}

void RotateLog(const fs::path& log, int keep) {
    std::error_code ec;
    if (keep < 1 || !fs::exists(log, ec)) return;
    fs::remove(Numbered(log, keep), ec);
    // Goes from the oldest down so that each name is free before it is taken. With keep = 3: .3 is
    // removed, .2 becomes .3, .1 becomes .2, and the log itself becomes .1.
    for (int n = keep - 1; n >= 1; --n)
        if (fs::exists(Numbered(log, n), ec)) fs::rename(Numbered(log, n), Numbered(log, n + 1), ec);
    fs::rename(log, Numbered(log, 1), ec);
}

}  // namespace engine
