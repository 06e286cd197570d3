// SPDX-License-Identifier: MIT
// The maintainers' prefs inspector and the launcher, run as programs against a temporary data dir.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/crypto.h"
#include "support/Harness.h"
#include "support/ReferenceCrypto.h"
#include "support/Settings.h"

namespace {

namespace fs = std::filesystem;

// Runs the built programs through the shell against a temporary directory and checks exit status,
// both output streams and the rows left in the store. Tool adds the data dir option and hands the
// words to Run, which quotes them, sends the output to files in the test's directory and returns
// it as a Result. Commands within one test share that directory, so a later command sees what an
// earlier one stored. StoredEntries goes round the tool and reads the SQLite file itself, which
// shows the values still enciphered.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Single quotes keep spaces and shell characters literal, so "custom key" reaches the program as
// one word. A quote inside the word closes the string, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class ToolTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees another's save. The
    // destructor removes the directory even when an ASSERT ends the test early.
    fs::path dir = test::MakeTempDir("tool");
    ~ToolTest() override { fs::remove_all(dir); }

    // Waits for the program to end. The files out and err are overwritten by each run, so their
    // text is copied into the Result before the next one. A status of -1 means there was no normal
    // exit, for instance an end by signal.
    Result Run(const std::string& program, const std::vector<std::string>& args) {
        std::string command = Quote((fs::path(ARROWGUARD_BIN_DIR) / program).string());
        for (const auto& a : args) command += " " + Quote(a);
        // With standard input at /dev/null, a program that tried to read would get end of file and
        // not hang the test.
        command +=
            " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    }
    Result Tool(std::vector<std::string> args) {
        // The option goes last, behind the operands, which works because the parser takes options
        // in any position.
        args.insert(args.end(), {"--data-dir", (dir / "save").string()});
        return Run("arrowguard-prefs", args);
    }
    std::vector<std::pair<std::string, std::string>> StoredEntries() {
        std::vector<std::pair<std::string, std::string>> rows;
        sqlite3* db = nullptr;
        // Opened without the create flag, so looking into the store can't make the file that other
        // tests expect to be absent.
        sqlite3_open_v2((dir / "save" / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr);
        // SQLite's text pointers last only until the next step, so each row is copied into strings
        // here. The query has no ORDER BY, so callers can't count on an order.
        while (sqlite3_step(s) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        // The statement has to be finalized first, as sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }
};

TEST_F(ToolTest, SetMuteLeavesOneEntryThatStandardDesCbcDeciphersToTheUtf16TextOne) {
    Result set = Tool({"set", "Mute", "1", "--int"});
    ASSERT_EQ(set.status, 0) << set.err;
    auto entries = StoredEntries();
    // An ASSERT, since front() on an empty vector is undefined.
    ASSERT_EQ(entries.size(), 1u);
    auto [name, value] = entries.front();
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{32}"))) << name;
    // Two bytes of text padded to one DES block make 8 bytes, and Base64 writes 8 bytes as 12
    // characters.
    ASSERT_EQ(value.size(), 12u) << value;
    // "1" in UTF-16LE and six bytes of PKCS#7 padding, with the settings' key and IV.
    auto plain = test::ReferenceDesCbcDecrypt(test::ShippedProtection(), Crypto::Base64Decode(value).value());
    EXPECT_EQ(plain, (std::vector<uint8_t>{'1', 0, 6, 6, 6, 6, 6, 6}));
    Result get = Tool({"get", "Mute", "--int"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "1\n");
}

TEST_F(ToolTest, CommandsRoundTripEveryTypeAndDumpNamesTheGameKeys) {
    EXPECT_EQ(Tool({"set", "playinfo", "Wednesday, 12 March 2025", "--string"}).status, 0);
    EXPECT_EQ(Tool({"set", "hfactor", "1.4", "--float"}).status, 0);
    EXPECT_EQ(Tool({"set", "mob.ads.activity6", "28158", "--int"}).status, 0);
    EXPECT_EQ(Tool({"set", "custom key", "x", "--string"}).status, 0);
    // No type is given, so the parser settles on string.
    EXPECT_EQ(Tool({"get", "playinfo"}).out, "Wednesday, 12 March 2025\n");
    EXPECT_EQ(Tool({"get", "hfactor", "--float"}).out, "1.4\n");
    EXPECT_EQ(Tool({"get", "hfactor", "--int", "--default", "3"}).out, "3\n");  // 1.4 is no integer
    // efactor is not set in this test, so the read gives the default, or 0 when the command line
    // names none.
    EXPECT_EQ(Tool({"get", "efactor", "--float", "--default", "1"}).out, "1\n");
    EXPECT_EQ(Tool({"get", "efactor", "--float"}).out, "0\n");

    Result has = Tool({"has", "hfactor"});
    EXPECT_EQ(has.status, 0);
    EXPECT_EQ(has.out, "true\n");
    EXPECT_EQ(Tool({"delete", "hfactor"}).status, 0);
    has = Tool({"has", "hfactor"});
    // Status 1 is the answer "absent" here, not a failure.
    EXPECT_EQ(has.status, 1);
    EXPECT_EQ(has.out, "false\n");

    Result dump = Tool({"dump"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // A map makes the comparison independent of the order in which the dump lists its entries.
    std::map<std::string, std::string> byKey;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["name"].get<std::string>().size(), 32u);
        // A null key means the dump could not name the entry. Only "custom key" is such a case
        // here; a second one would overwrite it under "?". A null value would make get throw and
        // fail the test.
        byKey[j["key"].is_null() ? "?" : j["key"].get<std::string>()] = j["value"].get<std::string>();
    }
    EXPECT_EQ(byKey,
              (std::map<std::string, std::string>{
                  {"playinfo", "Wednesday, 12 March 2025"}, {"mob.ads.activity6", "28158"}, {"?", "x"}}));
}

TEST_F(ToolTest, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"list"},
        {"get"},
        {"get", "a", "b"},
        {"get", "Mute", "--int", "--float"},
        {"get", "Mute", "--int", "--default", "x"},
        {"set", "Mute", "1"},
        {"set", "Mute", "abc", "--int"},
        {"set", "Mute", "1.5", "--int"},
        {"set", "hfactor", "1,5x", "--float"},
        {"has", "Mute", "--int"},
        {"delete"},
        {"dump", "extra"},
        {"dump", "--verbose"},
        {"get", "Mute", "--default"},
    };
    for (const auto& args : bad) {
        // Tool's own option follows the row's words. In the last row --default therefore takes
        // "--data-dir" as its value, the path becomes a second operand, and the error is the
        // operand count.
        Result r = Tool(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        // rfind with position 0 matches at the start only, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("arrowguard-prefs: ", 0), 0u) << shown << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.sqlite"));  // nothing was opened
}

TEST_F(ToolTest, HelpPrintsTheUsageAndExitsZeroWithoutOpeningTheStore) {
    for (const char* flag : {"--help", "-h"}) {
        Result r = Tool({flag});
        EXPECT_EQ(r.status, 0) << flag << r.err;
        EXPECT_EQ(r.out.rfind("usage: arrowguard-prefs", 0), 0u) << r.out;
        // The spaces around the name tie the match to the command's own line in the usage, not to
        // the word somewhere in a sentence.
        for (const char* command : {"get", "set", "has", "delete", "dump"})
            EXPECT_NE(r.out.find("  " + std::string(command) + " "), std::string::npos) << command;
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.sqlite"));
}

TEST_F(ToolTest, BadSettingsStopTheToolAndTheGameWithOneLineAndStatusTwo) {
    auto settings = test::WriteSettings(dir, {{"/prefs/desKey", R"("E0E0E0E0F1F1F1F1")"}}, "weak.json");
    Result tool = Tool({"get", "Mute", "--settings", settings.string()});
    EXPECT_EQ(tool.status, 2);
    EXPECT_EQ(tool.err, "arrowguard-prefs: weak.json: prefs.desKey: a weak or semi-weak DES key\n");
    // Should the settings be accepted after all, the frame limit ends the game and the test goes
    // on to fail on the status.
    Result game = Run("arrowguard", {"--headless", "--frames", "2", "--data-dir", (dir / "save").string(),
                                     "--settings", settings.string()});
    EXPECT_EQ(game.status, 2);
    EXPECT_EQ(game.err, "arrowguard: weak.json: prefs.desKey: a weak or semi-weak DES key\n");
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.sqlite"));
}

}  // namespace
