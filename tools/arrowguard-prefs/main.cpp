// SPDX-License-Identifier: MIT
// arrowguard-prefs: reads and writes the protected preference store with the game's own settings,
// for maintainers and tests. Usage errors and bad settings exit with status 2.
#include <iostream>
#include <map>

#include "PrefsCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/profile/PrefsText.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"

namespace {

// Parses the command line, starts a headless engine with the preference system alone, and passes
// the command to a function that prints its answer and returns the exit status. Get, Set and Dump
// are called only from Run, once that system is in place. Failures travel as exceptions to main,
// which turns a DataError into status 2 and other standard exceptions into 1.
constexpr int kExitUsage = 2;

// The game's own keys, so that a dump can name them (outfit numbers up to 31).
std::vector<std::string> KnownKeys() {
    std::vector<std::string> keys(SaveKeys::kAll.begin(), SaveKeys::kAll.end());
    for (int outfit = 0; outfit < 32; ++outfit) keys.push_back(SaveKeys::OwnedOutfit(outfit));
    return keys;
}

std::string Quoted(const std::string& text) {
    return "\"" + engine::JsonEscape(text) + "\"";
}

int Dump() {
    // Entries are listed under their stored names, so each known key is put through StoredName
    // first and the map leads back from that name to the key.
    std::map<std::string, std::string> names;
    for (const auto& key : KnownKeys()) names[ProtectedPrefs::StoredName(key)] = key;
    for (const auto& [name, stored] : Prefs().Entries()) {
        auto key = names.find(name);
        auto value = ProtectedPrefs::Decipher(stored);
        // An unknown key or a value that can't be deciphered is written as a bare null, which JSON
        // readers can tell from the quoted text "null".
        std::cout << "{\"name\":" << Quoted(name)
                  << ",\"key\":" << (key == names.end() ? "null" : Quoted(key->second))
                  << ",\"value\":" << (value ? Quoted(*value) : "null") << "}\n";
    }
    return 0;
}

int Get(const PrefsCommand& c) {
    const std::string& key = c.operands[0];
    // The type is set by now: the parser fills in String when get names none.
    switch (*c.type) {
        case ValueType::Int:
            // A stored value that is no integer also gives the default: 1.4 read with --int
            // --default 3 prints 3. The call to value() can't fail, since the parser has tried the
            // same text.
            std::cout << ProtectedPrefs::GetInt(key,
                                                PrefsText::ParseInt(c.defaultValue.value_or("0")).value())
                      << '\n';
            break;
        case ValueType::Float:
            std::cout << PrefsText::FloatText(ProtectedPrefs::GetFloat(
                             key, PrefsText::ParseFloat(c.defaultValue.value_or("0")).value()))
                      << '\n';
            break;
        case ValueType::String:
            std::cout << ProtectedPrefs::GetString(key, c.defaultValue.value_or("")) << '\n';
            break;
    }
    return 0;
}

int Set(const PrefsCommand& c) {
    const std::string& key = c.operands[0];
    const std::string& text = c.operands[1];
    switch (*c.type) {
        case ValueType::Int:
            // The parser has already converted this text once, so value() holds a number.
            ProtectedPrefs::SetInt(key, PrefsText::ParseInt(text).value());
            break;
        case ValueType::Float:
            ProtectedPrefs::SetFloat(key, PrefsText::ParseFloat(text).value());
            break;
        case ValueType::String:
            ProtectedPrefs::SetString(key, text);
            break;
    }
    return 0;
}

int Run(const PrefsCommand& c) {
    engine::EngineOptions options;
    options.headless = true;
    options.dataDir = c.dataDir;
    options.settingsFile = c.settingsFile;
    // A local object, so the engine is torn down on every way out of Run, a thrown error included.
    engine::Engine engine(options);
    // readBesideAGame lets the store open while a game is using it, which is why the commands that
    // write have to ask readOnly first.
    auto* prefs = engine.AddSystem(std::make_unique<engine::PrefsSystem>(engine, engine::PrefsOptions{.readBesideAGame = true}));
    const bool writes = c.command == "set" || c.command == "delete";
    // Tested before any command runs, so a refused set or delete changes nothing. The DataError
    // ends in status 2.
    if (writes && prefs->readOnly())
        throw DataError("a game is running with this data dir: its save can be read, not changed");
    if (c.command == "get") return Get(c);
    if (c.command == "set") return Set(c);
    if (c.command == "delete") {
        ProtectedPrefs::DeleteKey(c.operands[0]);
        return 0;
    }
    if (c.command == "has") {
        bool has = ProtectedPrefs::HasKey(c.operands[0]);
        std::cout << (has ? "true" : "false") << '\n';
        // Scripts can branch on the status alone, but 1 is also what main returns for an
        // unexpected exception; only a real answer prints "false".
        return has ? 0 : 1;
    }
    // The parser lets only five commands through, so dump is the one left.
    return Dump();
}

}  // namespace

int main(int argc, char** argv) {
    ParsedCommand parsed = ParsePrefsCommand(std::vector<std::string>(argv + 1, argv + argc));
    // The error can be tested first because the parser clears it when help was asked for.
    if (!parsed.error.empty()) {
        std::cerr << "arrowguard-prefs: " << parsed.error << '\n' << PrefsUsage();
        return kExitUsage;
    }
    if (parsed.command.help) {
        std::cout << PrefsUsage();
        return 0;
    }
    try {
        return Run(parsed.command);
    } catch (const DataError& e) {
        // Prints the message without the usage text, so standard error holds just this one line.
        std::cerr << "arrowguard-prefs: " << e.what() << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "arrowguard-prefs: " << e.what() << '\n';
        return 1;
    }
}
