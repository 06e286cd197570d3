// SPDX-License-Identifier: MIT
#pragma once
// The preference store facility: the SQLite store in the data dir, the checked `prefs` settings and
// the device identifier. Installed first, so that bad settings stop the game before anything opens.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/prefs.h"

class DataNode;

namespace engine {

class Engine;
class SqliteStore;

struct PrefsOptions {
    std::filesystem::path file;                         // empty: <dataDir>/prefs.sqlite
    std::optional<std::string> deviceIdentifier;        // empty: from the machine (DeviceId.h)
    std::vector<std::filesystem::path> machineIdFiles;  // empty: MachineIdFiles()
    /// For the maintainers' tool: beside a running game the store is opened for reading only
    /// (readOnly() tells), instead of the start being refused.
    bool readBesideAGame = false;
};

/// Reads and checks the `prefs` section; throws DataError naming the field that breaks the rules.
PrefsProtection ReadProtection(const DataNode& settings);

class PrefsSystem final : public EngineSystem, public PreferenceStore {
public:
    /// Throws DataError for bad settings, when no store can be opened in the data dir, or when
    /// another game runs on the data dir (one game per data dir, held by flock while this lives).
    explicit PrefsSystem(Engine& engine, PrefsOptions options = {});
    ~PrefsSystem() override;

    bool HasKey(std::string_view key) override;
    std::optional<std::string> GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value, std::string_view traceName) override;
    void DeleteKey(std::string_view key, std::string_view traceName) override;
    void DeleteAll() override;
    void BeginGroup() override;
    void EndGroup() override;
    void Save() override;
    /// Returns once every checkpoint Save() asked for so far has run: for what copies the store's
    /// files right after a save.
    void WaitForSave();
    std::size_t UnsavedChanges() const override;
    void KeepAside(std::string_view key, std::string_view traceName) override;
    std::vector<std::pair<std::string, std::string>> Entries() override;
    const PrefsProtection& Protection() const override { return protection_; }

    /// Tries the writes held back again now and then.
    void RunCallbacks() override;

    const std::string& deviceIdentifier() const { return deviceIdentifier_; }
    const std::filesystem::path& file() const;
    /// Another game holds the data dir: nothing may be written.
    bool readOnly() const { return readOnly_; }
    /// The one line for a player when changes could not be saved by now (they are kept beside the
    /// store for the next start where that is possible); empty when everything is saved.
    std::string FinishSaving();

private:
    class DirLock;
    std::unique_ptr<DirLock> lock_;
    bool readOnly_ = false;
    PrefsProtection protection_;
    std::string deviceIdentifier_;
    std::unique_ptr<SqliteStore> store_;
};

}  // namespace engine
