// SPDX-License-Identifier: MIT
#pragma once
// The only way the game persists anything: typed entries over the platform's preference store, with
// neither the key nor the value ever stored in plain.
//   stored name  = lower-case hex MD5 of (key + secretKey + device identifier), UTF-8
//   stored value = Base64(DES-CBC(PKCS#7(UTF-16LE(text))))
// Reads never fail: an entry that is missing or unreadable gives the caller's default, silently, and
// stays as it is. Main loop only; nothing is cached between calls.

#include <optional>
#include <string>

class ProtectedPrefs {
public:
    ProtectedPrefs() = delete;

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue);
    static int GetInt(const std::string& key);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue);
    static float GetFloat(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Removes every entry of the platform store, also those not written through this class.
    static void DeleteAll();
    static void Save();

    /// The integer under `key`; empty when absent or unreadable (where a caller must not write a
    /// default back over an entry it could not read).
    static std::optional<int> TryGetInt(const std::string& key);

    /// While one lives, writes are held; when the last one ends they are stored together: after a
    /// crash either all of them are stored or none (the coins of a purchase and what they bought).
    /// Reads in between see the held writes. Its end also copies the journal into the main file.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    /// The value under SaveKeys::OwnedOutfit(N) that marks outfit N as owned.
    static int OwnedMarker();

    // The stored form, for the maintainers' tool and tests.
    static std::string StoredName(const std::string& key) { return md5(key); }
    static std::optional<std::string> Decipher(const std::string& storedValue) {
        return decrypt(storedValue);
    }

private:
    static std::string md5(const std::string& s);
    static std::string encrypt(const std::string& s);
    /// Empty when `s` is not a stored value of ours (not Base64, not whole blocks, wrong padding).
    static std::optional<std::string> decrypt(const std::string& s);
    /// The deciphered text under `key`; empty when absent or unreadable.
    static std::optional<std::string> ReadText(const std::string& key);
};
