// SPDX-License-Identifier: MIT
// The protected store: stored names and values, typed reads and their defaults, tampering, the device
// identifier, culture independence, the trace, and the settings that protect it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <locale>
#include <regex>
#include <sstream>

#include "engine/Setup.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/crypto.h"
#include "support/Harness.h"
#include "support/ReferenceCrypto.h"
#include "support/Settings.h"

namespace {

namespace fs = std::filesystem;

using test::ReferenceDesCbcDecrypt;
using test::ReferenceMd5Hex;

// An MD5 digest is 16 bytes, hence 32 lower-case hexadecimal digits. It is used with regex_match,
// which must match the whole name.
const std::regex kStoredName("[0-9a-f]{32}");

class ProtectedPrefsTest : public ::testing::Test {
protected:
    test::Harness h;

    // The values kept aside in the store's file, "key|value", each with a UTC time.
    std::vector<std::string> KeptRows() {
        // Opens the store's file over a connection of its own, so it sees what has reached the
        // file and not what the running store holds in memory. It also checks the form of each
        // time, which is left out of the rows it returns.
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        // Read-only mode does not create a missing file. If opening or preparing fails, q stays
        // null, the first step returns no row and the caller gets an empty list.
        sqlite3_open_v2((h.dataDir() / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value, kept_at FROM kept", -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            // Copies the text at once: SQLite's pointer is valid only until the next step or the
            // finalize.
            auto column = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, i))); };
            EXPECT_TRUE(std::regex_match(column(2), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << column(2);
            rows.push_back(column(0) + "|" + column(1));
        }
        // The statement has to go first; sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(q);
        sqlite3_close(db);
        return rows;
    }

    // The one entry of the platform store (name, value).
    std::pair<std::string, std::string> OnlyEntry() {
        // Entries lists the raw platform store, so this also fails if a write leaves a second
        // entry behind. An EXPECT is used because ASSERT cannot return from a function with a
        // result; the empty pair avoids calling front() on an empty list.
        auto entries = Prefs().Entries();
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? std::pair<std::string, std::string>{} : entries.front();
    }
};

TEST_F(ProtectedPrefsTest, AKeyNeverWrittenReadsAsItsDefault) {
    EXPECT_FALSE(ProtectedPrefs::HasKey("activityplay"));
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay"), 0);
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", 9), 9);
    EXPECT_EQ(ProtectedPrefs::GetString("playinfo"), "");
    EXPECT_EQ(ProtectedPrefs::GetString("playinfo", "none"), "none");
    EXPECT_EQ(ProtectedPrefs::GetFloat("hfactor", 1), 1);
    EXPECT_EQ(ProtectedPrefs::GetFloat("hfactor"), 0);
    // Asking for a default must not store it.
    EXPECT_TRUE(Prefs().Entries().empty());
}

TEST_F(ProtectedPrefsTest, AnEntryIsStoredUnderAHashedNameAsEncipheredUtf16) {
    ProtectedPrefs::SetInt("Mute", 1);
    EXPECT_EQ(ProtectedPrefs::GetInt("Mute", 0), 1);
    EXPECT_TRUE(ProtectedPrefs::HasKey("Mute"));
    auto [name, value] = OnlyEntry();
    EXPECT_FALSE(Prefs().HasKey("Mute"));
    EXPECT_TRUE(std::regex_match(name, kStoredName)) << name;
    const PrefsProtection& p = Prefs().Protection();
    // The name is the MD5 of key, secret and device identifier joined in that order, worked out
    // here by the test's own reference code. A change in the order would make existing entries
    // impossible to find.
    EXPECT_EQ(name, ReferenceMd5Hex("Mute" + p.secret + SystemInfo::DeviceUniqueIdentifier()));
    // "1" is two bytes in UTF-16, padded to one block of 8. Base64 turns each started group of 3
    // bytes into 4 characters: 3 groups, 12 characters.
    ASSERT_EQ(value.size(), 12u) << value;
    auto cipher = Crypto::Base64Decode(value);
    ASSERT_TRUE(cipher);
    // "1" in UTF-16LE, then six bytes of PKCS#7 padding.
    EXPECT_EQ(ReferenceDesCbcDecrypt(p, *cipher), (std::vector<uint8_t>{'1', 0, 6, 6, 6, 6, 6, 6}));
}

// Each text overwrites the same key, so the store keeps holding one entry and OnlyEntry can be
// used in every round.
TEST_F(ProtectedPrefsTest, StoredValueLengthFollowsTheUtf16CodeUnits) {
    struct Case {
        std::string text;
        size_t codeUnits;
        size_t base64Length;
    };
    const Case cases[] = {
        {"", 0, 12},
        {"1", 1, 12},
        {"abc", 3, 12},
        {"abcd", 4, 24},
        {"\xC3\xA9", 1, 12},                          // é: two UTF-8 bytes, one code unit
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, 24},  // two surrogate pairs
        {"Wednesday, 12 March 2025", 24, 76},
    };
    for (const Case& c : cases) {
        ProtectedPrefs::SetString("playinfo", c.text);
        auto [name, value] = OnlyEntry();
        EXPECT_EQ(value.size(), c.base64Length) << c.text;
        // Padding always adds 1 to 8 bytes. "abc" has 6 bytes and fits one block of 8; "abcd" has
        // 8 and needs a second, 16 in all. The 24 units of the date are 48 bytes, stored as 56,
        // which Base64 makes 76 characters.
        EXPECT_EQ(Crypto::Base64Decode(value)->size(), 8 * (2 * c.codeUnits / 8 + 1)) << c.text;
        // The default differs from every text in the table, so the empty string is shown to be a
        // stored value and not a missing one.
        EXPECT_EQ(ProtectedPrefs::GetString("playinfo", "default"), c.text);
    }
}

TEST_F(ProtectedPrefsTest, NumbersAreWrittenInOneFixedFormat) {
    // The text keeps seven significant digits, so 12345678 loses its last one. The exponent form
    // appears at 1e-05 but not at 0.0001, and at 12345678 but not at 1234567.
    const std::pair<float, const char*> floats[] = {{1.2f, "1.2"},
                                                    {2.0f, "2"},
                                                    {1.4f, "1.4"},
                                                    {0.75f, "0.75"},
                                                    {-2.5f, "-2.5"},
                                                    {0.0001f, "0.0001"},
                                                    {1e-05f, "1E-05"},
                                                    {1234567.0f, "1234567"},
                                                    {12345678.0f, "1.234568E+07"},
                                                    {1.0f / 3.0f, "0.3333333"},
                                                    {std::numeric_limits<float>::infinity(), "Infinity"}};
    for (auto [value, text] : floats) {
        ProtectedPrefs::SetFloat("hfactor", value);
        EXPECT_EQ(ProtectedPrefs::GetString("hfactor"), text);
        // Compared with the number the text stands for, not with the one given: 12345678 is stored
        // as 1.234568E+07 and comes back as 12345680.
        EXPECT_EQ(ProtectedPrefs::GetFloat("hfactor", -1),
                  std::stof(text == std::string("Infinity") ? "inf" : text));
    }
    ProtectedPrefs::SetFloat("hfactor", NAN);
    EXPECT_EQ(ProtectedPrefs::GetString("hfactor"), "NaN");
    // NaN is unequal even to itself, so it needs isnan. The store hands it back as it is; turning
    // it into a usable factor is left to the caller.
    EXPECT_TRUE(std::isnan(ProtectedPrefs::GetFloat("hfactor", 1)));
    for (int value : {0, 1, -1, 120, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        ProtectedPrefs::SetInt("mob.ads.activityHandler", value);
        EXPECT_EQ(ProtectedPrefs::GetString("mob.ads.activityHandler"), std::to_string(value));
        // The default of 7 is none of the values written, so a read that fails cannot pass.
        EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler", 7), value);
    }
}

TEST_F(ProtectedPrefsTest, ATypedReadOfTextOfAnotherTypeGivesTheDefault) {
    // One stored text and what each typed read makes of it; an empty optional means that the
    // caller's default comes back.
    struct Case {
        const char* stored;
        std::optional<int> asInt;  // none: the default
        std::optional<float> asFloat;
    };
    // A float read drops commas, so "1,2" is 12 and "1,5" is 15, while an int read refuses them.
    // 2147483648 is one past the largest int but fits a float; 1e40 is past the largest float, so
    // both reads give the default.
    const Case cases[] = {
        {"5", 5, 5.0f},
        {"-12", -12, -12.0f},
        {"1.5", {}, 1.5f},
        {"2", 2, 2.0f},
        {"1,234.5", {}, 1234.5f},  // thousands separators are read
        {"1,2", {}, 12.0f},
        {"1.2E+07", {}, 1.2e7f},
        {"abc", {}, {}},
        {"1.5x", {}, {}},
        {"1,5", {}, 15.0f},  // never a decimal comma
        {"", {}, {}},
        {"2147483648", {}, 2147483648.0f},
        {"1e40", {}, {}},
        {"--1", {}, {}},
    };
    for (const Case& c : cases) {
        ProtectedPrefs::SetString("k", c.stored);
        EXPECT_EQ(ProtectedPrefs::GetInt("k", -7), c.asInt.value_or(-7)) << c.stored;
        EXPECT_EQ(ProtectedPrefs::GetFloat("k", -7.5f), c.asFloat.value_or(-7.5f)) << c.stored;
    }
    // The type is not stored with the entry. The text "1.5" is no integer and gives the default of
    // 3, while "4" written as an int can be read as a float.
    ProtectedPrefs::SetFloat("k", 1.5f);
    EXPECT_EQ(ProtectedPrefs::GetInt("k", 3), 3);
    ProtectedPrefs::SetInt("k", 4);
    EXPECT_EQ(ProtectedPrefs::GetFloat("k", 1), 4.0f);
}

TEST_F(ProtectedPrefsTest, ATamperedEntryStaysButEveryReadGivesItsDefault) {
    const PrefsProtection& p = Prefs().Protection();
    // Any usable key other than the store's own would do: the entry then has a proper length but
    // does not decipher to valid text.
    Crypto::DesBlock otherKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    // Each case breaks at another step of the read: decoding, block length, missing content,
    // deciphering, and last the text itself, where three bytes cannot be split into two-byte
    // units.
    const std::pair<const char*, std::string> tampered[] = {
        {"not Base64", "this is not base64!"},
        {"not whole blocks", Crypto::Base64Encode({1, 2, 3})},
        {"empty", ""},
        {"another key", Crypto::Base64Encode(Crypto::DesCbcEncrypt(otherKey, p.desIv, {'1', 0}))},
        {"odd byte count", Crypto::Base64Encode(Crypto::DesCbcEncrypt(p.desKey, p.desIv, {'1', 0, '2'}))},
    };
    const std::string name = ProtectedPrefs::StoredName("mob.ads.activityHandler");
    for (const auto& [why, stored] : tampered) {
        Prefs().SetString(name, stored, "tamper");
        // HasKey looks for the name and does not try to decipher, so it can be true while every
        // read gives its default.
        EXPECT_TRUE(ProtectedPrefs::HasKey("mob.ads.activityHandler")) << why;
        EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler", 11), 11) << why;
        EXPECT_EQ(ProtectedPrefs::GetFloat("mob.ads.activityHandler", 1.5f), 1.5f) << why;
        EXPECT_EQ(ProtectedPrefs::GetString("mob.ads.activityHandler", "d"), "d") << why;
        EXPECT_EQ(Prefs().GetString(name), stored) << why;  // left as it was
    }
    // Reading an unreadable entry is silent; the log speaks of it when a write replaces it.
    EXPECT_FALSE(h.LogContains("prefs"));
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 40);  // the next write makes it readable again
    // The second write replaces the readable 40, which must not be kept aside; otherwise KeptRows
    // would return two rows.
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 41);
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler"), 41);
    // ...and the unreadable one it replaced is kept, once, with the time.
    const std::string lost = tampered[std::size(tampered) - 1].second;
    // Each raw write in the loop replaced the one before it without keeping it, so just the last
    // text was there when SetInt came.
    EXPECT_EQ(KeptRows(), std::vector<std::string>{name + "|" + lost});
    EXPECT_TRUE(h.LogContains("prefs: the stored \"mob.ads.activityHandler\" cannot be read; it is kept aside"));
}

TEST_F(ProtectedPrefsTest, DeleteKeyRemovesOneEntryAndDeleteAllRemovesForeignOnesToo) {
    ProtectedPrefs::SetInt("activity", 2);
    ProtectedPrefs::SetString("playinfo", "x");
    // Written straight to the platform store under a plain name, which ProtectedPrefs could not
    // have produced.
    Prefs().SetString("written by something else", "plain", "foreign");
    ProtectedPrefs::DeleteKey("activity");
    EXPECT_FALSE(ProtectedPrefs::HasKey("activity"));
    EXPECT_TRUE(ProtectedPrefs::HasKey("playinfo"));
    // The two left are "playinfo" and the foreign entry.
    EXPECT_EQ(Prefs().Entries().size(), 2u);
    ProtectedPrefs::DeleteAll();
    EXPECT_TRUE(Prefs().Entries().empty());
    // Saving has to work on a store that has just been emptied.
    ProtectedPrefs::Save();
}

TEST_F(ProtectedPrefsTest, TheTraceNamesTheGameKeyOnly) {
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 12345);
    // This key was never written; its deletion is still expected in the trace.
    ProtectedPrefs::DeleteKey("activity");
    const std::string name = ProtectedPrefs::StoredName("mob.ads.activityHandler");
    const std::string value = Prefs().GetString(name).value();
    int sets = 0, deletes = 0;
    for (const auto& line : h.TraceLines()) {
        sets += line.find("\"prefsSet\"") != std::string::npos &&
                line.find("\"key\":\"mob.ads.activityHandler\"") != std::string::npos;
        deletes += line.find("\"prefsDelete\"") != std::string::npos &&
                   line.find("\"key\":\"activity\"") != std::string::npos;
        // No line may hold the hashed name, the enciphered text or the plain number, so the trace
        // cannot be used to link a game key to its entry or to read its value.
        EXPECT_EQ(line.find(name), std::string::npos) << line;
        EXPECT_EQ(line.find(value), std::string::npos) << line;
        EXPECT_EQ(line.find("12345"), std::string::npos) << line;
    }
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(deletes, 1);
}

// ---- The device identifier

TEST(ProtectedPrefsDeviceTest, AnEntryCopiedFromAnotherDeviceIsNotFound) {
    auto dir = test::MakeTempDir("device");
    // Each call starts a new engine on the same directory and ends it on return, so the next call
    // reads what the last one left on disk. The usual systems are not installed, because the store
    // is added by hand with the device identifier under test.
    auto run = [&](const std::string& device, const std::function<void()>& body) {
        test::Harness h({.installSystems = false, .dataDir = dir});
        h.engine().AddSystem(std::make_unique<engine::PrefsSystem>(
            h.engine(), engine::PrefsOptions{.deviceIdentifier = device}));
        body();
    };
    std::string nameOnA;
    run("device-a", [&] {
        ProtectedPrefs::SetInt("activityplay", 5);
        nameOnA = ProtectedPrefs::StoredName("activityplay");
    });
    run("device-b", [&] {
        // The identifier is part of the hashed text, so the same key gets another name on another
        // device.
        EXPECT_NE(ProtectedPrefs::StoredName("activityplay"), nameOnA);
        EXPECT_TRUE(Prefs().HasKey(nameOnA));                  // the copied entry is there...
        EXPECT_FALSE(ProtectedPrefs::HasKey("activityplay"));  // ...but not found
        EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", 0), 0);
    });
    // Back on the first device the entry is found again: the run on the second one neither removed
    // nor changed it.
    run("device-a", [&] { EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", 0), 5); });
    fs::remove_all(dir);
}

// ---- Culture independence

struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One byte with the value 3, not the character '3': digits are grouped in threes, so 1234.5 is
    // streamed as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

// A locale that writes decimal commas, built into a temporary directory (no locale is installed here).
class CommaLocale {
public:
    // Writes a locale source, compiles it with localedef and points the C library at the result.
    // Failure is only noted in built_, so that the test can skip on a machine without the tool.
    CommaLocale() : dir_(test::MakeTempDir("locale")) {
        const fs::path source = dir_ / "comma";
        std::ofstream out(source);
        // These categories are copied from POSIX, so number formatting alone differs from the
        // plain locale.
        for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY", "LC_MESSAGES"})
            out << category << "\ncopy \"POSIX\"\nEND " << category << "\n";
        out << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        // Flushes the source to disk before localedef, a separate process, reads it.
        out.close();
        const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                                    (dir_ / "xx_XX.UTF-8").string() + "' >/dev/null 2>&1";
        // The exit status is not used beyond -1, which means that no process could be started;
        // whether the compiled locale exists decides.
        built_ = std::system(command.c_str()) != -1 && fs::exists(dir_ / "xx_XX.UTF-8");
        // The C library looks in LOCPATH when setlocale is called, so this has to come before
        // Activate.
        if (built_) setenv("LOCPATH", dir_.c_str(), 1);
    }
    // The locale is global to the process. Both the C++ and the C side go back to the classic one
    // before the directory is removed, or later tests would go on printing decimal commas.
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        fs::remove_all(dir_);
    }
    // The C library's named locale, and the same numbers for C++ streams through a facet (a named
    // C++ locale would leak inside the library under the leak checker).
    bool Activate() {
        if (!built_ || !std::setlocale(LC_ALL, "xx_XX.UTF-8")) return false;
        // The new locale takes ownership of the facet and deletes it with its last copy, so there
        // is no delete here.
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        return true;
    }

private:
    fs::path dir_;
    bool built_ = false;
};

TEST_F(ProtectedPrefsTest, FloatsIgnoreADecimalCommaLocale) {
    // Its destructor restores the locale on every way out, including the skip and a failed ASSERT.
    CommaLocale comma;
    if (!comma.Activate()) GTEST_SKIP() << "localedef cannot build a decimal-comma locale here";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.2);
    ASSERT_STREQ(printed, "1,2");  // the locale is really in force
    std::ostringstream streamed;
    streamed << 1234.5;
    ASSERT_EQ(streamed.str(), "1.234,5");
    ProtectedPrefs::SetFloat("ibfactor", 1.2f);
    EXPECT_EQ(ProtectedPrefs::GetString("ibfactor"), "1.2");
    EXPECT_EQ(ProtectedPrefs::GetFloat("ibfactor", 0), 1.2f);
    // The roles of comma and point are swapped in this locale, yet the read still takes the comma
    // as a separator and the point as the decimal.
    ProtectedPrefs::SetString("ibfactor", "1,234.5");
    EXPECT_EQ(ProtectedPrefs::GetFloat("ibfactor", 0), 1234.5f);
    ProtectedPrefs::SetInt("activityplay", -1234567);
    // The locale's grouping must not get into integers either: no -1.234.567.
    EXPECT_EQ(ProtectedPrefs::GetString("activityplay"), "-1234567");
}

// ---- Settings

struct BadSettings {
    // Path of the one setting that a case changes, written as a JSON pointer.
    const char* pointer;
    // Raw JSON to put there, which is why strings carry their own quotes; nullopt takes the
    // setting out.
    std::optional<std::string> json;
    const char* message;
};

TEST(ProtectedPrefsSettingsTest, SettingsThatBreakTheRulesStopTheStartWithOneClearLine) {
    // Limits are tried from both sides: 18 and 20 characters around the 19 allowed, 9999 and
    // 100000 around the marker's range. A value of the wrong JSON type is an error of its own and
    // is not converted.
    const BadSettings cases[] = {
        {"/prefs", std::nullopt, "settings.json: prefs: missing"},
        {"/prefs/secret", R"("nxe0OoSkmTfnmItWOM")", "prefs.secret: must be 19 characters, has 18"},
        {"/prefs/secret", R"("nxe0OoSkmTfnmItWOMe1")", "prefs.secret: must be 19 characters, has 20"},
        {"/prefs/secret", R"("nxe0OoSkmTfnmItWOM-")",
         "prefs.secret: must hold ASCII letters and digits only"},
        {"/prefs/secret", "1234", "prefs.secret: expected a string"},
        {"/prefs/desKey", R"("0101010101010101")", "prefs.desKey: a weak or semi-weak DES key"},
        {"/prefs/desKey", R"("FEFEFEFEFEFEFEFE")", "prefs.desKey: a weak or semi-weak DES key"},
        {"/prefs/desKey", R"("01FE01FE01FE01FE")", "prefs.desKey: a weak or semi-weak DES key"},
        {"/prefs/desKey", R"("1F1F1F1F0F0F0F0F")",
         "prefs.desKey: a weak or semi-weak DES key"},  // parity ignored
        {"/prefs/desKey", R"("AB73FBAC4058BA9")", "prefs.desKey: must be 16 hexadecimal digits, has 15"},
        {"/prefs/desKey", R"("AB73FBAC4058BA9G")", "prefs.desKey: must be 16 hexadecimal digits"},
        {"/prefs/desIv", R"("1C81ED996D48D1FB00")", "prefs.desIv: must be 16 hexadecimal digits, has 18"},
        {"/prefs/desIv", std::nullopt, "prefs.desIv: missing"},
        {"/prefs/ownedMarker", "9999", "prefs.ownedMarker: must be in 10000..99999"},
        {"/prefs/ownedMarker", "100000", "prefs.ownedMarker: must be in 10000..99999"},
        {"/prefs/ownedMarker", R"("28158")", "prefs.ownedMarker: expected an integer"},
    };
    auto dir = test::MakeTempDir("settings");
    for (const BadSettings& c : cases) {
        // Each round writes the settings anew with one change, so the message can only come from
        // the rule under test.
        auto file = test::WriteSettings(dir, {{c.pointer, c.json}});
        std::string error;
        try {
            // The settings are checked while the harness is being built. If a bad value were
            // accepted, nothing would be thrown, error would stay empty and the search below would
            // fail.
            test::Harness h({.settingsFile = file, .dataDir = dir});
        } catch (const DataError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

// Holds the settings that go out with the game to the same limits that the cases above break, so a
// bad edit to them fails here first.
TEST(ProtectedPrefsSettingsTest, TheShippedSettingsAreValid) {
    PrefsProtection p = test::ShippedProtection();
    EXPECT_EQ(p.secret.size(), 19u);
    EXPECT_TRUE(Crypto::IsUsableDesKey(p.desKey));
    EXPECT_GE(p.ownedMarker, 10000);
    EXPECT_LE(p.ownedMarker, 99999);
}

}  // namespace
