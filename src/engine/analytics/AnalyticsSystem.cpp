// SPDX-License-Identifier: MIT
#include "engine/analytics/AnalyticsSystem.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

// Records analytics events in a local file, one JSON object per line, and repeats each in the
// trace even when the file could not be opened. The free functions in `Analytics` look the system
// up on every call and do nothing without one. The system's methods put together the event's own
// members as text, and Append wraps them with the time and frame number.
const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "?";
}

// UTC, ISO 8601 with milliseconds: "2026-12-23T00:29:00.123Z".
std::string Timestamp() {
    using namespace std::chrono;
    // One clock reading supplies both the seconds and the milliseconds, so the two parts cannot
    // come from different moments.
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMs[40];
    // Padded to three digits: 7 ms must read ".007", since ".7" would mean 700 ms.
    std::snprintf(withMs, sizeof withMs, "%s.%03dZ", text, static_cast<int>(ms));
    return withMs;
}

AnalyticsSystem* Find() {
    return Engine::Find<AnalyticsSystem>();
}

}  // namespace

AnalyticsSystem::AnalyticsSystem(Engine& engine) : engine_(engine) {
    auto file = engine.dataDir() / "analytics.jsonl";
    // Append mode keeps the events of earlier runs.
    out_.open(file, std::ios::out | std::ios::app);
    if (!out_) engine.Log("analytics: cannot open " + file.filename().string() + "; events are not kept");
}

void AnalyticsSystem::Initialize() {
    initialized_ = true;
    Append("\"event\":\"initialize\"");
    TraceLine("analyticsInitialize");
}

void AnalyticsSystem::Progression(ProgressionStatus status, std::string_view progression,
                                  std::optional<int> score) {
    // The progression name comes from the caller, so it is escaped; a quote in it would otherwise
    // break the line.
    std::string fields = "\"event\":\"progression\",\"status\":\"" + std::string(StatusName(status)) +
                         "\",\"progression\":\"" + JsonEscape(progression) + "\"";
    // Without a score the member is left out, which keeps "no score" apart from a score of 0.
    if (score) fields += ",\"score\":" + std::to_string(*score);
    Append(fields);
    TraceLine line("analyticsProgression");
    line.Str("status", StatusName(status)).Str("progression", progression);
    if (score) line.Int("score", *score);
}

// `fields` must be finished JSON members without the outer braces or a trailing comma.
void AnalyticsSystem::Append(const std::string& fields) {
    // Also true after a failed write, because the stream keeps its error state; later events are
    // then dropped.
    if (!out_) return;
    // Flushed line by line: a crash of the game loses no event that was reported.
    out_ << "{\"time\":\"" << Timestamp() << "\",\"frame\":" << engine_.frame() << ',' << fields << "}\n"
         << std::flush;
}

}  // namespace engine

namespace Analytics {

void Initialize() {
    if (auto* s = engine::Find()) s->Initialize();
}

bool IsInitialized() {
    auto* s = engine::Find();
    return s && s->initialized();
}

void ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (auto* s = engine::Find()) s->Progression(status, progression, std::nullopt);
}

void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) {
    if (auto* s = engine::Find()) s->Progression(status, progression, score);
}

}  // namespace Analytics
