// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

#include "platform/clock.h"

namespace {

// Turns the launcher's arguments into LaunchOptions and builds the help text from the same flag
// table. ParseCommandLine looks each argument up with FindFlag, takes a value if the table says
// the flag has one, and hands it to the flag's apply function, which stores it or returns the
// fault as text. The first fault ends the parse. UsageText joins the synopsis, the flag lines and
// the control lines, so a new row in the table reaches both parser and help.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars takes no leading space or plus sign, and no minus for an unsigned type. Comparing
    // end with the end of the text refuses "12x", and empty or out-of-range text sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Applies a flag's value (empty for a switch); returns the fault, or empty when it holds.
using Apply = std::string (*)(LaunchOptions&, const std::string&);

// The value text is more than help: empty makes the flag a switch, and exactly "N" lets
// NegativeNumber pass a negative number on to apply.
struct Flag {
    std::string_view name;
    std::string_view value;  // what the flag takes, as the help shows it; empty for a switch
    std::string_view help;
    Apply apply;
};

// The one list of the launcher's flags: the parser and the help text both read it, so neither
// can name a flag the other does not know.
const Flag kFlags[] = {
    {"--headless", "", "run without a window, sound or GL, 1/30 s per frame",
     [](LaunchOptions& o, const std::string&) { return o.headless = true, std::string(); }},
    {"--frames", "N", "quit after N frames",
     [](LaunchOptions& o, const std::string& v) {
         std::int64_t n = 0;
         if (!ParseNumber(v, n) || n < 1) return "--frames needs a positive integer, not \"" + v + "\"";
         // The comma expression stores the value, then returns an empty string, which means no
         // fault; the other rows do the same.
         return o.frames = n, std::string();
     }},
    {"--scene", "menu|main", "start in the menu (default) or the battle",
     [](LaunchOptions& o, const std::string& v) {
         if (v != "menu" && v != "main") return "--scene is menu or main, not \"" + v + "\"";
         // sceneGiven tells an explicit "--scene menu" from the default.
         return o.scene = v, o.sceneGiven = true, std::string();
     }},
    {"--seed", "N", "seed the random generator",
     [](LaunchOptions& o, const std::string& v) {
         std::uint64_t n = 0;
         if (!ParseNumber(v, n)) return "--seed needs a non-negative integer, not \"" + v + "\"";
         return o.seed = n, std::string();
     }},
    {"--data-dir", "DIR", "where saves and the log are kept",
     [](LaunchOptions& o, const std::string& v) { return o.dataDir = v, std::string(); }},
    {"--content-dir", "DIR", "content folder instead of data/",
     [](LaunchOptions& o, const std::string& v) { return o.contentDir = v, std::string(); }},
    {"--settings", "FILE", "settings file instead of data/settings.json",
     [](LaunchOptions& o, const std::string& v) { return o.settingsFile = v, std::string(); }},
    {"--trace", "FILE", "write one JSON line per engine event",
     [](LaunchOptions& o, const std::string& v) { return o.traceFile = v, std::string(); }},
    {"--screenshot", "FILE", "write the last frame as a PNG",
     [](LaunchOptions& o, const std::string& v) { return o.screenshotFile = v, std::string(); }},
    {"--autoplay", "", "let the playtesting bot play",
     [](LaunchOptions& o, const std::string&) { return o.autoplay = true, std::string(); }},
    {"--record", "FILE", "write the run's seed, frame times and input as a replay",
     [](LaunchOptions& o, const std::string& v) { return o.recordFile = v, std::string(); }},
    {"--replay", "FILE", "play a replay's input (docs/replay.md); its seed and scene hold",
     [](LaunchOptions& o, const std::string& v) { return o.replayFile = v, std::string(); }},
    {"--clock", "DATE-TIME", "start the game's clock at this local time (2026-12-24T09:30)",
     [](LaunchOptions& o, const std::string& v) {
         // Parsing here only checks the text; the option keeps it as typed.
         if (!Clock::ParseIsoText(v)) return "--clock needs a date-time such as 2026-12-24T09:30, not \"" + v + "\"";
         return o.clock = v, std::string();
     }},
    {"--await-web", "", "headless: each frame waits for the web answers sent before it (a window never waits)",
     [](LaunchOptions& o, const std::string&) { return o.awaitWeb = true, std::string(); }},
    {"--deliver-notifications", "", "show the reminders that are due, then exit",
     [](LaunchOptions& o, const std::string&) { return o.deliverNotifications = true, std::string(); }},
    {"--help", "", "print this help",
     [](LaunchOptions& o, const std::string&) { return o.help = true, std::string(); }},
    {"--version", "", "print the version",
     [](LaunchOptions& o, const std::string&) { return o.version = true, std::string(); }},
};

// True for "-5" after a flag that takes N; false for "-", "-x", or "-5" after a flag that takes a
// folder.
bool NegativeNumber(const Flag& flag, const std::string& value) {
    return flag.value == "N" && value.size() > 1 && value[0] == '-' && value[1] >= '0' && value[1] <= '9';
}

// Names must match whole, so "--seed=5" is unknown and gives null. The pointer refers into kFlags
// and stays valid for the whole run.
const Flag* FindFlag(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const Flag& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}

std::string Synopsis() {
    std::string text = "usage: arrowguard";
    size_t width = text.size();
    for (const Flag& f : kFlags) {
        std::string item = " [" + std::string(f.name) + (f.value.empty() ? "" : " " + std::string(f.value)) + "]";
        // width counts the columns of the current line only. A continuation starts with 17 spaces,
        // the length of "usage: arrowguard", so the string and the 17 below must change together.
        if (width + item.size() > 100) {
            text += "\n                 ";
            width = 17;
        }
        text += item;
        width += item.size();
    }
    return text + "\n";
}

std::string FlagLines() {
    std::string text;
    for (const Flag& f : kFlags) {
        std::string left = "  " + std::string(f.name) + (f.value.empty() ? "" : " " + std::string(f.value));
        // Help starts at column 28, or two spaces after a longer left part: 25 characters are
        // padded to 28, 30 would become 32.
        left.resize(std::max<size_t>(left.size() + 2, 28), ' ');
        text += left + std::string(f.help) + "\n";
    }
    return text;
}

// Help texts wrap at word ends so that no line of the help runs past 100 columns.
std::string ControlLines() {
    constexpr size_t kIndent = 29, kWidth = 100;
    std::string text;
    for (const HelpLine& c : ControlTable()) {
        std::string line = "  " + c.name;
        line.resize(std::max(line.size() + 2, kIndent), ' ');
        size_t start = 0;
        while (start < c.help.size()) {
            // After the usual 29-column left part, 71 columns remain. The search for a space may
            // start one past them, because the space itself is not printed.
            size_t room = kWidth - line.size();
            size_t end = c.help.size() - start <= room ? c.help.size() : c.help.rfind(' ', start + room);
            // Without a space to break at, the rest goes out as one long line; an end at or before
            // start would keep the loop from advancing.
            if (end == std::string::npos || end <= start) end = c.help.size();
            text += line + c.help.substr(start, end - start) + "\n";
            line = std::string(kIndent, ' ');
            // Steps over the space at the break, so the next line does not begin with it.
            start = end + (end < c.help.size() ? 1 : 0);
        }
    }
    return text;
}

}  // namespace

std::vector<HelpLine> FlagTable() {
    std::vector<HelpLine> lines;
    for (const Flag& f : kFlags) lines.push_back({std::string(f.name), std::string(f.value), std::string(f.help)});
    return lines;
}

const std::vector<HelpLine>& ControlTable() {
    static const std::vector<HelpLine> lines = {
        {"mouse or touch", "", "paint blocks, press buttons, drag anywhere to steer the archer"},
        {"arrow keys, W A S D", "", "steer the archer, as the joystick does"},
        {"Escape", "", "back: leave the battle for the menu, quit from the menu"},
        {"P", "", "pause the fight, and resume it"},
        {"F11, Alt+Enter", "", "full screen on and off (kept for the next start)"},
        {"game controller", "", "left stick steers; South: START, next, retry and play; West, North, right "
                                "shoulder: the power-ups; Start: pause; Back: back"},
    };
    return lines;
}

std::vector<std::string> FlagNames() {
    std::vector<std::string> names;
    for (const Flag& f : kFlags) names.emplace_back(f.name);
    return names;
}

// An unknown name gives false, the same as a switch.
bool FlagTakesValue(const std::string& name) {
    const Flag* f = FindFlag(name);
    return f && !f->value.empty();
}

// Built on the first call and then kept, so the reference stays valid.
const std::string& UsageText() {
    static const std::string text = Synopsis() + FlagLines() + "keys:\n" + ControlLines();
    return text;
}

// On a fault the result also holds the options applied before it, so check error first. A repeated
// flag overwrites: "--seed 1 --seed 2" leaves 2.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Flag* flag = FindFlag(a);
        if (!flag) return r.error = "unknown option \"" + a + "\" (see --help)", r;
        std::string v;
        if (!flag->value.empty()) {
            // A value never starts with "-": "--data-dir --headless" is a missing value, not a folder.
            // A number may ("--frames -5"), so that its own check can say what is wrong with it.
            if (i + 1 >= args.size() || args[i + 1].empty() || (args[i + 1][0] == '-' && !NegativeNumber(*flag, args[i + 1])))
                return r.error = a + " needs a value", r;
            // Advancing i here consumes the value, so the loop does not look it up as a flag.
            v = args[++i];
        }
        if (r.error = flag->apply(r.options, v); !r.error.empty()) return r;
    }
    // Checked after the loop, so the order of the two flags does not matter.
    if (r.options.autoplay && !r.options.replayFile.empty()) r.error = "--autoplay and --replay cannot both drive the pointer";
    return r;
}
