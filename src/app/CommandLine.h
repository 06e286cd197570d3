// SPDX-License-Identifier: MIT
#pragma once
// The launcher's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::string scene = "menu";
    bool sceneGiven = false;  // a replay's own scene must then agree
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string contentDir;
    std::string settingsFile;
    std::string traceFile;
    std::string screenshotFile;
    std::string recordFile;
    std::string replayFile;
    std::string clock;  // the device's local time at start, ISO 8601; empty: the machine's
    bool autoplay = false;
    bool awaitWeb = false;  // headless: each frame waits for the web answers sent before it
    bool deliverNotifications = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line is valid
};

/// One line of the help: a flag (or keys) and what it does.
struct HelpLine {
    std::string name;   // "--frames", or the keys: "Escape"
    std::string value;  // what a flag takes, "N"; empty for a switch and for keys
    std::string help;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The launcher's flags in the help's order: the help and the manual page are made from them.
std::vector<HelpLine> FlagTable();
/// The keys, the mouse and the game controller, as the help and the manual page list them.
const std::vector<HelpLine>& ControlTable();
/// The help: every flag with what it takes and does, then the keys and controller buttons.
const std::string& UsageText();
/// Every flag the launcher knows, in the help's order.
std::vector<std::string> FlagNames();
bool FlagTakesValue(const std::string& name);
