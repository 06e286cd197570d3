// SPDX-License-Identifier: MIT
#include "support/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsSystem.h"
#include "platform/data.h"
#include "support/Harness.h"

namespace test {

namespace {
// Builds settings files by parsing the shipped one, changing it in memory and writing the result
// elsewhere.
std::filesystem::path Shipped() {
    return std::filesystem::path(ARROWGUARD_CONTENT_DIR) / "settings.json";
}
}  // namespace

std::filesystem::path WriteSettings(const std::filesystem::path& dir, const std::vector<SettingsEdit>& edits,
                                    const std::string& name) {
    std::ifstream in(Shipped());
    nlohmann::json settings = nlohmann::json::parse(in);
    // Comes before the edits, so that an edit of this address wins.
    settings["worldTime"]["url"] = kLocalWorldTimeUrl;
    // Edits apply in order. Removing "/prefs/desKey" looks up its parent "/prefs" and erases
    // "desKey" there.
    for (const auto& [pointer, value] : edits) {
        nlohmann::json::json_pointer p(pointer);
        if (value)
            settings[p] = nlohmann::json::parse(*value);
        else
            settings[p.parent_pointer()].erase(p.back());
    }
    auto file = dir / name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << settings.dump(2);
    return file;
}

std::filesystem::path OfflineSettings() {
    static const std::filesystem::path file = WriteSettings(MakeTempDir("offline-settings"), {});
    return file;
}

PrefsProtection ShippedProtection() {
    return engine::ReadProtection(DataNode::LoadFile(Shipped()));
}

}  // namespace test
