// SPDX-License-Identifier: MIT
#pragma once
// Engine trace: one JSON line per notable event, with the frame number and game time.
//   TraceLine("instantiate").Str("template", name).Vec("position", p);   // written when destroyed

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

class TraceWriter {
public:
    bool Open(const std::string& file);
    bool enabled() const { return out_.is_open() && failure_.empty(); }
    /// False once a line could not be written (a full disk); the trace stops there.
    bool WriteLine(const std::string& line);
    /// Why the trace stopped; empty while it is written.
    const std::string& failure() const { return failure_; }

private:
    std::ofstream out_;
    std::string failure_;
};

class TraceLine {
public:
    explicit TraceLine(std::string_view event);
    ~TraceLine();
    TraceLine& Str(std::string_view key, std::string_view value);
    TraceLine& Num(std::string_view key, double value);
    TraceLine& Int(std::string_view key, std::int64_t value);
    TraceLine& Bool(std::string_view key, bool value);
    TraceLine& Vec(std::string_view key, Vector3 value);

private:
    void Number(double value);
    void Key(std::string_view key);
    bool enabled_;
    std::ostringstream line_;
};

std::string JsonEscape(std::string_view text);

}  // namespace engine
