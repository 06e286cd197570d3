// SPDX-License-Identifier: MIT
#include "game/profile/ProtectedPrefs.h"

#include "game/profile/PrefsText.h"
#include "platform/crypto.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {
// The class-wide secret, key and IV are the game's settings, checked when the engine starts.
const PrefsProtection& Constants() {
    return Prefs().Protection();
}
}  // namespace

std::string ProtectedPrefs::md5(const std::string& s) {
    return Crypto::Md5Hex(s + Constants().secret + SystemInfo::DeviceUniqueIdentifier());
}

std::string ProtectedPrefs::encrypt(const std::string& s) {
    const PrefsProtection& c = Constants();
    return Crypto::Base64Encode(Crypto::DesCbcEncrypt(c.desKey, c.desIv, Crypto::Utf8ToUtf16Le(s)));
}

std::optional<std::string> ProtectedPrefs::decrypt(const std::string& s) {
    const PrefsProtection& c = Constants();
    auto cipher = Crypto::Base64Decode(s);
    if (!cipher) return std::nullopt;
    auto plain = Crypto::DesCbcDecrypt(c.desKey, c.desIv, *cipher);
    if (!plain) return std::nullopt;
    return Crypto::Utf16LeToUtf8(*plain);
}

ProtectedPrefs::Transaction::Transaction() {
    Prefs().BeginGroup();
}

// What a purchase stores goes into the main file at once, so that a damaged journal after a
// crash cannot take it back.
ProtectedPrefs::Transaction::~Transaction() {
    Prefs().EndGroup();
    Prefs().Save();
}

std::optional<std::string> ProtectedPrefs::ReadText(const std::string& key) {
    auto stored = Prefs().GetString(md5(key));  // absent: the same as HasKey false
    if (!stored) return std::nullopt;
    return decrypt(*stored);
}

// An entry that no longer deciphers may still be the player's coins: before it is replaced it
// goes into the store's table of kept values, with the time.
void ProtectedPrefs::SetString(const std::string& key, const std::string& value) {
    const std::string name = md5(key);
    if (auto stored = Prefs().GetString(name); stored && !decrypt(*stored)) {
        Prefs().KeepAside(name, key);
        Debug::Log("prefs: the stored \"" + key + "\" cannot be read; it is kept aside before it is replaced");
    }
    Prefs().SetString(name, encrypt(value), key);
}

std::string ProtectedPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return ReadText(key).value_or(defaultValue);
}

std::string ProtectedPrefs::GetString(const std::string& key) {
    return GetString(key, "");
}

void ProtectedPrefs::SetInt(const std::string& key, int value) {
    SetString(key, PrefsText::IntText(value));
}

int ProtectedPrefs::GetInt(const std::string& key, int defaultValue) {
    return TryGetInt(key).value_or(defaultValue);
}

std::optional<int> ProtectedPrefs::TryGetInt(const std::string& key) {
    auto text = ReadText(key);
    return text ? PrefsText::ParseInt(*text) : std::nullopt;
}

int ProtectedPrefs::GetInt(const std::string& key) {
    return GetInt(key, 0);
}

void ProtectedPrefs::SetFloat(const std::string& key, float value) {
    SetString(key, PrefsText::FloatText(value));
}

float ProtectedPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto text = ReadText(key);
    auto value = text ? PrefsText::ParseFloat(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

float ProtectedPrefs::GetFloat(const std::string& key) {
    return GetFloat(key, 0.0f);
}

bool ProtectedPrefs::HasKey(const std::string& key) {
    return Prefs().HasKey(md5(key));
}

void ProtectedPrefs::DeleteKey(const std::string& key) {
    Prefs().DeleteKey(md5(key), key);
}

void ProtectedPrefs::DeleteAll() {
    Prefs().DeleteAll();
}

void ProtectedPrefs::Save() {
    Prefs().Save();
}

int ProtectedPrefs::OwnedMarker() {
    return Constants().ownedMarker;
}
