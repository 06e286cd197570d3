// SPDX-License-Identifier: MIT
#pragma once
// The platform's persistent key-value preference store (text values under text keys), the settings
// that protect the game's entries in it, and the device's unique identifier.
//
// A write is committed before the call returns, so a crash or a kill loses nothing that was set,
// unless the store cannot be written at that moment (another program holds it, the disk is full);
// then the change is held, counted by UnsavedChanges, tried again, and kept for the next start.
// No call waits for the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The `prefs` section of the settings, checked when the engine starts.
struct PrefsProtection {
    std::string secret;                    // 19 ASCII letters and digits
    std::array<std::uint8_t, 8> desKey{};  // neither weak nor semi-weak
    std::array<std::uint8_t, 8> desIv{};
    int ownedMarker = 0;  // five digits
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) = 0;
    /// The text under `key`; empty when there is none (or the store cannot read it).
    virtual std::optional<std::string> GetString(std::string_view key) = 0;
    /// Replaces the entry under `key`. `traceName` is how the trace names the write (the caller's own
    /// name for the entry); the stored key and the value never go into the trace.
    virtual void SetString(std::string_view key, std::string_view value, std::string_view traceName) = 0;
    virtual void DeleteKey(std::string_view key, std::string_view traceName) = 0;
    /// Removes every entry, also those written by something else.
    virtual void DeleteAll() = 0;
    /// The writes and deletes from here to the matching EndGroup are committed together, in one
    /// transaction at EndGroup: after a crash or a kill either all of them are stored or none.
    /// Reads in between see them. Groups nest; the outermost EndGroup commits.
    virtual void BeginGroup() = 0;
    virtual void EndGroup() = 0;
    /// Writes pending changes into the main store file now (writes are already committed).
    virtual void Save() = 0;
    /// Changes the store holds because they could not be written yet; 0 while all is saved.
    virtual std::size_t UnsavedChanges() const = 0;
    /// What `key` holds now is copied, with the time, into the store's table of kept values before
    /// its next write replaces it (for an entry the caller cannot read, which may still be worth
    /// something to the player).
    virtual void KeepAside(std::string_view key, std::string_view traceName) = 0;
    /// Every entry as (key, value), ordered by key: for maintainers' tools.
    virtual std::vector<std::pair<std::string, std::string>> Entries() = 0;

    virtual const PrefsProtection& Protection() const = 0;
};

/// The preference store of the running game.
PreferenceStore& Prefs();

namespace SystemInfo {
/// A text that stays the same on this device from run to run.
const std::string& DeviceUniqueIdentifier();
}  // namespace SystemInfo
