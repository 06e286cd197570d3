// SPDX-License-Identifier: MIT
#include "PrefsCommand.h"

#include <map>

#include "game/profile/PrefsText.h"

namespace {

// Turns the command line into a PrefsCommand or a one-line error, in two passes. ReadWords sorts
// the words into fields without regard to the command, then Check holds them against the rules of
// that command. When the error is empty and help is not set, the command is known, its operand
// count is right, get and set have a type, and number texts parse. The code that runs the command
// relies on this and does not check again.
const std::map<std::string, std::size_t> kOperands = {
    {"get", 1}, {"set", 2}, {"has", 1}, {"delete", 1}, {"dump", 0}};
const std::map<std::string, ValueType> kTypes = {
    {"--int", ValueType::Int}, {"--float", ValueType::Float}, {"--string", ValueType::String}};

// Uses the parsers that later convert the text, so whatever passes here has a value there.
bool Fits(ValueType type, const std::string& text) {
    if (type == ValueType::Int) return PrefsText::ParseInt(text).has_value();
    if (type == ValueType::Float) return PrefsText::ParseFloat(text).has_value();
    return true;
}

// Everything but the option checks that depend on the command.
std::string ReadWords(const std::vector<std::string>& args, PrefsCommand& c) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on, so the next word is consumed whatever it looks like: "--default --int" makes
        // "--int" the default.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (auto t = kTypes.find(a); t != kTypes.end()) {
            // Naming the same type twice is an error too.
            if (c.type) return "give one of --int, --float, --string";
            c.type = t->second;
        } else if (a == "--data-dir" || a == "--settings" || a == "--default") {
            auto v = value();
            if (!v) return a + " needs a value";
            if (a == "--data-dir")
                c.dataDir = *v;
            else if (a == "--settings")
                c.settingsFile = *v;
            else
                c.defaultValue = *v;
        } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
            return "unknown option " + a;
        } else if (c.command.empty()) {
            // Words with a single dash get this far, so "set Mute -5 --int" stores -5 as an
            // operand.
            c.command = a;
        } else {
            c.operands.push_back(a);
        }
    }
    return "";
}

std::string Check(PrefsCommand& c) {
    if (c.command.empty()) return "no command given";
    auto expected = kOperands.find(c.command);
    if (expected == kOperands.end()) return "unknown command " + c.command;
    // Must come before the value check below, which reads operands[1].
    if (c.operands.size() != expected->second)
        return c.command + " takes " + std::to_string(expected->second) + " operand(s)";
    if (c.command == "set" && !c.type) return "set needs --int, --float or --string";
    if (c.type && c.command != "get" && c.command != "set") return c.command + " takes no value type";
    if (c.defaultValue && c.command != "get") return "--default is for get only";
    // With no type the text counts as a string, which fits any default.
    ValueType type = c.type.value_or(ValueType::String);
    if (c.command == "set" && !Fits(type, c.operands[1]))
        return "\"" + c.operands[1] + "\" is not of the given type";
    if (c.defaultValue && !Fits(type, *c.defaultValue)) return "the default is not of the given type";
    if (c.command == "get" && !c.type) c.type = ValueType::String;
    return "";
}

}  // namespace

ParsedCommand ParsePrefsCommand(const std::vector<std::string>& args) {
    ParsedCommand parsed;
    parsed.error = ReadWords(args, parsed.command);
    // Help wins over an error found after it. An error found before it ends the reading first, so
    // "--bogus --help" is still a usage error.
    if (parsed.command.help) return parsed.error = "", parsed;
    if (parsed.error.empty()) parsed.error = Check(parsed.command);
    return parsed;
}

const char* PrefsUsage() {
    return "usage: arrowguard-prefs COMMAND [--data-dir DIR] [--settings FILE]\n"
           "       arrowguard-prefs --help\n"
           "Reads and writes the game's protected preference store with its settings.\n"
           "  get KEY [--int|--float|--string] [--default V]\n"
           "  set KEY VALUE (--int|--float|--string)\n"
           "  has KEY                prints true or false; exit status 0 or 1\n"
           "  delete KEY\n"
           "  dump                   one JSON line per entry: name, game key when known, value\n"
           "Usage errors and bad settings exit with status 2.\n";
}
