// SPDX-License-Identifier: MIT
#include "engine/replay/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "platform/clock.h"
#include "platform/data.h"
#include "platform/input.h"

namespace engine {
namespace {

using nlohmann::json;

// A windowed run records a line a frame: four hours at 60 frames a second stay below this.
constexpr std::uintmax_t kLargestReplay = 128u << 20;

// One line's fault; ParseReplay adds the file name and line number.
struct LineFault {
    std::string what;
};

// Being noreturn, it lets the parsers below use a value right after its check without an else
// branch.
[[noreturn]] void Fault(std::string what) { throw LineFault{std::move(what)}; }

// Each line of a replay is a complete JSON object of its own. ParseJson hands back a fault instead
// of throwing, and its path is put in front only when there is one.
json ParseObject(const std::string& line) {
    json j;
    if (auto fault = ParseJson(line, j)) Fault(fault->path.empty() ? fault->what : fault->path + ": " + fault->what);
    if (!j.is_object()) Fault("not a JSON object");
    return j;
}

// Without this check a misspelt optional field, say "stik", would pass for an absent one and the
// replay would quietly run with a centred stick.
void OnlyFields(const json& j, std::initializer_list<const char*> known) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            Fault("unknown field \"" + it.key() + "\"");
}

// The result refers into j, so j must outlive it.
const json& Field(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) Fault(std::string("\"") + name + "\" is missing");
    return *it;
}

std::int64_t Integer(const json& j, const char* name, std::int64_t min, std::int64_t max) {
    const json& v = Field(j, name);
    if (!v.is_number_integer()) Fault(std::string("\"") + name + "\" needs an integer, not " + BriefJson(v));
    // An unsigned value above the signed range would turn negative when read as int64:
    // 18446744073709551615 would come out as -1. It is therefore compared as unsigned first, which
    // needs max to be non-negative.
    bool tooBig = v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    if (tooBig || v.get<std::int64_t>() < min || v.get<std::int64_t>() > max)
        Fault(std::string("\"") + name + "\" " + BriefJson(v) + " is out of range");
    return v.get<std::int64_t>();
}

ReplayHeader ParseHeader(const std::string& line) {
    json j = ParseObject(line);
    OnlyFields(j, {"version", "seed", "scene", "level", "clock"});
    const json& version = Field(j, "version");
    if (!version.is_number_integer() || version.get<std::int64_t>() != kReplayVersion)
        Fault("unknown version " + BriefJson(version) + " (this game reads version " + std::to_string(kReplayVersion) + ")");
    ReplayHeader h;
    const json& seed = Field(j, "seed");
    // The unsigned test comes first so that seeds above the signed 64-bit range are accepted
    // without being read as signed; only a value stored as signed is checked for a minus sign.
    if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<std::int64_t>() < 0))
        Fault("\"seed\" needs a non-negative integer, not " + BriefJson(seed));
    h.seed = seed.get<std::uint64_t>();
    const json& scene = Field(j, "scene");
    if (!scene.is_string() || (scene != "main" && scene != "menu")) Fault("\"scene\" is \"main\" or \"menu\", not " + BriefJson(scene));
    h.scene = scene.get<std::string>();
    // "level" may be null but must be present, while "clock" below may be null or left out
    // altogether.
    if (!Field(j, "level").is_null())
        h.level = static_cast<int>(Integer(j, "level", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (auto clock = j.find("clock"); clock != j.end() && !clock->is_null()) {
        auto start = clock->is_string() ? Clock::ParseIsoText(clock->get<std::string>()) : std::nullopt;
        if (!start) Fault("\"clock\" needs a local date-time such as \"2026-12-24T09:30:00.000\", not " + BriefJson(*clock));
        h.clock = start->milliseconds();
    }
    return h;
}

// Takes the whole pointer beside the single coordinate so that a fault can quote both.
double Unit(const json& v, const json& pointer) {
    if (!v.is_number()) Fault("\"pointer\" needs [x, y] or null, not " + BriefJson(pointer));
    double d = v.get<double>();
    if (!(d >= 0.0 && d <= 1.0)) Fault("pointer " + BriefJson(pointer) + " is outside 0..1");
    return d;
}

// In PadButton's order: bit i of ReplayInput::pads is kPadNames[i].
constexpr const char* kPadNames[] = {"South", "East", "West", "North", "RightShoulder", "Back", "Start"};
// Ties the table's length to the enum: seven names require Start to have the value 6.
static_assert(std::size(kPadNames) == static_cast<size_t>(PadButton::Start) + 1);

// An absent stick reads as centred, the counterpart of FormatInput leaving out a centred one.
Vector2 Stick(const json& j) {
    auto it = j.find("stick");
    if (it == j.end()) return Vector2(0.0f);
    const json& s = *it;
    auto axis = [&](const json& v) {
        if (!v.is_number() || !(v.get<double>() >= -1.0 && v.get<double>() <= 1.0))
            Fault("\"stick\" needs [x, y] from -1 to 1, not " + BriefJson(s));
        return static_cast<float>(v.get<double>());
    };
    // The shape is checked before the axes are indexed.
    if (!s.is_array() || s.size() != 2) Fault("\"stick\" needs [x, y] from -1 to 1, not " + BriefJson(s));
    return {axis(s[0]), axis(s[1])};
}

// The list's order does not matter and a repeated name sets the same bit again: South and West
// give 1 | 4 = 5. An absent list means no button is held.
unsigned Pads(const json& j) {
    auto it = j.find("pad");
    if (it == j.end()) return 0;
    if (!it->is_array()) Fault("\"pad\" needs a list of controller buttons, not " + BriefJson(*it));
    unsigned bits = 0;
    for (const json& name : *it) {
        auto known = std::find_if(std::begin(kPadNames), std::end(kPadNames), [&](const char* n) { return name == n; });
        if (known == std::end(kPadNames)) Fault("unknown controller button " + BriefJson(name));
        bits |= 1u << (known - std::begin(kPadNames));
    }
    return bits;
}

ReplayInput ParseInput(const std::string& line, std::int64_t previousFrame) {
    json j = ParseObject(line);
    OnlyFields(j, {"frame", "dt", "pointer", "back", "stick", "pad"});
    ReplayInput in;
    in.frame = Integer(j, "frame", 1, std::numeric_limits<std::int64_t>::max());
    // Frame numbers must rise strictly, but gaps are allowed.
    if (in.frame <= previousFrame)
        Fault("frames out of order: frame " + std::to_string(in.frame) + " after frame " + std::to_string(previousFrame));
    const json& dt = Field(j, "dt");
    // The small allowance keeps a frame of the longest length from being refused over a rounding
    // difference.
    if (!dt.is_number() || !(dt.get<double>() > 0.0 && dt.get<double>() <= Engine::kLongestFrame + 1e-9))
        Fault("\"dt\" needs seconds above 0 and at most 0.1, not " + BriefJson(dt));
    in.dt = static_cast<float>(dt.get<double>());
    const json& p = Field(j, "pointer");
    if (!p.is_null()) {
        if (!p.is_array() || p.size() != 2) Fault("\"pointer\" needs [x, y] or null, not " + BriefJson(p));
        in.pointer = NormalPoint{Unit(p[0], p), Unit(p[1], p)};
    }
    const json& back = Field(j, "back");
    if (!back.is_boolean()) Fault("\"back\" needs true or false, not " + BriefJson(back));
    in.back = back.get<bool>();
    in.stick = Stick(j);
    in.pads = Pads(j);
    return in;
}

// Counting the carriage return as blank lets empty lines of files with Windows line ends be
// skipped too; an empty string is blank as well.
bool Blank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Shortest text that reads back as the same number.
template <class T>
std::string Number(T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, end);
    // Reads the text back as ParseInput does, as a double then narrowed to T, so the check covers
    // the path a recorded dt or stick value really takes.
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (static_cast<T>(back) == value) return text;
    // A float's shortest text can sit so near a rounding boundary that reading it as a double
    // first lands on the neighbour; nine digits never do.
    end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9).ptr;
    return std::string(buf, end);
}

}  // namespace

// The first line that is not blank is the header and each later one is an input. Parsing stops at
// the first fault, so a caller gets either the whole replay or a DataError.
Replay ParseReplay(const std::string& text, const std::string& name) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = false;
    try {
        while (std::getline(in, line)) {
            // Counted before the blank check, so the reported number matches the line in the file.
            ++number;
            if (Blank(line)) continue;
            if (!header) {
                r.header = ParseHeader(line);
                header = true;
                continue;
            }
            // The first input is compared with frame 0, which lets a replay start at frame 1.
            r.inputs.push_back(ParseInput(line, r.inputs.empty() ? 0 : r.inputs.back().frame));
        }
        if (!header) ++number, Fault("no header line");
    } catch (const LineFault& f) {
        throw DataError(name + ":" + std::to_string(number) + ": " + f.what);
    }
    return r;
}

Replay ReadReplay(const std::filesystem::path& file) {
    std::string fault;
    auto text = ReadInputFile(file, kLargestReplay, fault);
    if (!text) throw DataError(file.string() + ": " + fault);
    return ParseReplay(*text, file.string());
}

// The scene goes in without escaping, which holds for the two names ParseHeader accepts. "level"
// is written even when empty, as null, because ParseHeader demands the field; an unset clock is
// left out.
std::string FormatHeader(const ReplayHeader& h) {
    return "{\"version\":" + std::to_string(kReplayVersion) + ",\"seed\":" + std::to_string(h.seed) + ",\"scene\":\"" +
           h.scene + "\",\"level\":" + (h.level ? std::to_string(*h.level) : "null") +
           (h.clock ? ",\"clock\":\"" + DateTime::FromMilliseconds(*h.clock).ToIsoText() + "\"" : std::string()) + "}";
}

// The four fields ParseInput requires are written on each line; stick and pad appear only when in
// use, so an idle frame stays short: {"frame":3,"dt":0.016,"pointer":null,"back":false}.
std::string FormatInput(const ReplayInput& in) {
    std::string pointer = in.pointer ? "[" + Number(in.pointer->x) + "," + Number(in.pointer->y) + "]" : "null";
    std::string line = "{\"frame\":" + std::to_string(in.frame) + ",\"dt\":" + Number(in.dt) +
                       ",\"pointer\":" + pointer + ",\"back\":" + (in.back ? "true" : "false");
    if (in.stick != Vector2(0.0f)) line += ",\"stick\":[" + Number(in.stick.x) + "," + Number(in.stick.y) + "]";
    if (in.pads) {
        std::string names;
        // Names come out in table order, whatever order the list was read in: bits 5 give South,
        // then West.
        for (size_t i = 0; i < std::size(kPadNames); ++i)
            if (in.pads & (1u << i)) names += (names.empty() ? "\"" : ",\"") + std::string(kPadNames[i]) + "\"";
        line += ",\"pad\":[" + names + "]";
    }
    return line + "}";
}

namespace {

// The shortest decimal that still gives back the same pixel, so a hand-written 0.72 is
// recorded again as 0.72 and not as the float pixel's long expansion.
double ShortestUnit(double exact, float pixel, const std::function<float(double)>& toPixel) {
    char buf[32];
    // Tries one significant digit, then two, and so on until the pixel matches. On a screen 1000
    // wide, pixel 720 first tries 0.7, which lands on 700, then 0.72, which lands on 720 and is
    // kept.
    for (int digits = 1; digits < 17; ++digits) {
        auto end = std::to_chars(buf, buf + sizeof buf, exact, std::chars_format::general, digits).ptr;
        double shorter = 0;
        std::from_chars(buf, end, shorter);
        if (shorter >= 0.0 && shorter <= 1.0 && toPixel(shorter) == pixel) return shorter;
    }
    // Reached when no shorter form matches, as for a pointer outside the screen: its clamped value
    // can never map back to the original pixel.
    return exact;
}

}  // namespace

// Screen y counts up from the bottom and normal y down from the top, so y 250 of 1000 becomes
// 0.75. Positions beyond the screen are clamped to its edge. Width and height must be above zero.
NormalPoint ToNormal(Vector2 screen, int width, int height) {
    double x = std::clamp(static_cast<double>(screen.x) / width, 0.0, 1.0);
    double y = std::clamp(1.0 - static_cast<double>(screen.y) / height, 0.0, 1.0);
    // Goes through ToScreen itself, so the digits are chosen against the very rounding that
    // playback will apply. Each axis is tested alone, with 0 standing in for the other.
    auto px = [&](double v) { return ToScreen({v, 0}, width, height).x; };
    auto py = [&](double v) { return ToScreen({0, v}, width, height).y; };
    return {ShortestUnit(x, screen.x, px), ShortestUnit(y, screen.y, py)};
}

// Works in double and narrows to float last. An x of 1 gives the full width, the screen's right
// edge.
Vector2 ToScreen(NormalPoint p, int width, int height) {
    return {static_cast<float>(p.x * width), static_cast<float>((1.0 - p.y) * height)};
}

}  // namespace engine
