// SPDX-License-Identifier: MIT
#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>

#include "engine/core/Engine.h"

namespace engine {

// Writes trace events as JSON, one object per line. A TraceLine opens the object in its
// constructor, gains fields through chained calls and passes the text to the engine's TraceWriter
// when destroyed, so a temporary is written at the end of its statement. Whether tracing is on is
// decided once, at construction; when off, the calls do nothing.
bool TraceWriter::Open(const std::string& file) {
    out_.open(file, std::ios::out | std::ios::trunc);
    return out_.is_open();
}

bool TraceWriter::WriteLine(const std::string& line) {
    // Cleared so that an old error is not reported as the reason for this failure.
    errno = 0;
    // Flushed line by line, so the lines before a crash are already out of the process.
    out_ << line << '\n' << std::flush;
    if (out_) return true;
    failure_ = errno ? std::strerror(errno) : "write failed";
    return false;
}

std::string JsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char ch : text) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

TraceLine::TraceLine(std::string_view event)
    : enabled_(Engine::Exists() && Engine::Current().trace().enabled()) {
    if (!enabled_) return;
    Engine& e = Engine::Current();
    // A locale with a decimal comma would write 0,5, which is not a JSON number.
    line_.imbue(std::locale::classic());
    line_ << "{\"frame\":" << e.frame() << ",\"time\":" << e.time() << ",\"event\":\"" << JsonEscape(event) << '"';
}

TraceLine::~TraceLine() {
    if (!enabled_) return;
    line_ << '}';
    Engine& e = Engine::Current();
    if (e.trace().WriteLine(line_.str())) return;
    // A run whose trace is lost is a failed run: stop now rather than play on unrecorded.
    e.Log("trace: a line cannot be written (" + e.trace().failure() + "); stopping");
    e.RequestQuit();
}

// The leading comma is right even for the first field, because the constructor has already written
// frame, time and event.
void TraceLine::Key(std::string_view key) { line_ << ",\"" << JsonEscape(key) << "\":"; }

TraceLine& TraceLine::Str(std::string_view key, std::string_view value) {
    if (enabled_) {
        Key(key);
        line_ << '"' << JsonEscape(value) << '"';
    }
    return *this;
}

// JSON has no NaN or infinity: such a value is written as null, so every line stays valid JSON.
void TraceLine::Number(double value) {
    // The stream's default precision keeps six significant digits: 1234.5678 is written as
    // 1234.57.
    if (std::isfinite(value)) line_ << value;
    else line_ << "null";
}

TraceLine& TraceLine::Num(std::string_view key, double value) {
    if (enabled_) {
        Key(key);
        Number(value);
    }
    return *this;
}

TraceLine& TraceLine::Int(std::string_view key, std::int64_t value) {
    if (enabled_) {
        Key(key);
        line_ << value;
    }
    return *this;
}

TraceLine& TraceLine::Bool(std::string_view key, bool value) {
    if (enabled_) {
        Key(key);
        line_ << (value ? "true" : "false");
    }
    return *this;
}

TraceLine& TraceLine::Vec(std::string_view key, Vector3 v) {
    if (enabled_) {
        Key(key);
        line_ << '[';
        // Each part is checked alone, so one NaN gives [1,null,3] and keeps the array's length.
        Number(v.x);
        line_ << ',';
        Number(v.y);
        line_ << ',';
        Number(v.z);
        line_ << ']';
    }
    return *this;
}

}  // namespace engine
