#include "app/CommandLine.h"

#include <charconv>

#include "platform/clock.h"

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* UsageText() {
    return "usage: arrowguard [--headless] [--frames N] [--scene menu|main] [--seed N] [--data-dir DIR]\n"
           "                  [--content-dir DIR] [--settings FILE] [--trace FILE] [--screenshot FILE]\n"
           "                  [--autoplay] [--record FILE] [--replay FILE] [--clock DATE-TIME]\n"
           "                  [--deliver-notifications] [--help] [--version]\n"
           "  --headless         run without a window, sound or GL, 1/30 s per frame\n"
           "  --frames N         quit after N frames\n"
           "  --scene NAME       start in the menu (default) or the battle (main)\n"
           "  --seed N           seed the random generator\n"
           "  --data-dir DIR     where saves and the log are kept\n"
           "  --content-dir DIR  content folder instead of data/\n"
           "  --settings FILE    settings file instead of data/settings.json\n"
           "  --trace FILE       write one JSON line per engine event\n"
           "  --screenshot FILE  write the last frame as a PNG\n"
           "  --autoplay         let the playtesting bot play\n"
           "  --record FILE      write the run's seed, frame times and input as a replay\n"
           "  --replay FILE      play a replay's input (docs/replay.md); its seed and scene hold\n"
           "  --clock DATE-TIME  start the game's clock at this local time (2026-12-24T09:30)\n"
           "  --deliver-notifications  show the reminders that are due, then exit\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    LaunchOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value never starts with "-": "--data-dir --headless" is a missing value, not a folder.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1][0] == '-') {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--deliver-notifications") {
            o.deliverNotifications = true;
        } else if (a == "--clock") {
            if (!value(o.clock)) return r;
            if (!Clock::ParseIsoText(o.clock))
                return r.error = "--clock needs a date-time such as 2026-12-24T09:30, not \"" + o.clock + "\"", r;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1) return r.error = "--frames needs a positive integer, not \"" + v + "\"", r;
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n)) return r.error = "--seed needs a non-negative integer, not \"" + v + "\"", r;
            o.seed = n;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            if (v != "menu" && v != "main") return r.error = "--scene is menu or main, not \"" + v + "\"", r;
            o.scene = v;
            o.sceneGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return r;
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return r;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return r;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return r;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return r;
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
            return r;
        }
    }
    if (o.autoplay && !o.replayFile.empty()) r.error = "--autoplay and --replay cannot both drive the pointer";
    return r;
}
