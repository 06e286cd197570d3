// SPDX-License-Identifier: MIT
#pragma once
// The inspector's command line:
//   arrowguard-prefs COMMAND [--data-dir DIR] [--settings FILE]
//     get KEY [--int|--float|--string] [--default V]
//     set KEY VALUE (--int|--float|--string)
//     has KEY            prints true or false; exit status 0 or 1
//     delete KEY
//     dump               one JSON line per stored entry: name, game key when known, deciphered value
//   arrowguard-prefs --help

#include <optional>
#include <string>
#include <vector>

enum class ValueType { String, Int, Float };

struct PrefsCommand {
    std::string command;
    std::vector<std::string> operands;
    std::optional<ValueType> type;
    std::optional<std::string> defaultValue;
    std::string dataDir;
    std::string settingsFile;
    bool help = false;  // --help or -h: the usage on stdout, nothing else done
};

struct ParsedCommand {
    PrefsCommand command;
    std::string error;  // empty when the command line is valid
};

ParsedCommand ParsePrefsCommand(const std::vector<std::string>& args);
const char* PrefsUsage();
