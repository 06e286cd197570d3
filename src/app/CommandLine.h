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
    bool deliverNotifications = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The help: every flag with what it takes and does, then the keys and controller buttons.
const std::string& UsageText();
/// Every flag the launcher knows, in the help's order.
std::vector<std::string> FlagNames();
bool FlagTakesValue(const std::string& name);
