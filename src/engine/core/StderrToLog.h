#pragma once
// While alive, whatever libraries print on the standard error stream (the sound system probing
// for a card, GL drivers) goes to the game's log file instead of the player's terminal.
// Not for long stretches: the game's own stderr lines are diverted too while it lives.

#include <filesystem>

namespace engine {

class StderrToLog {
public:
    explicit StderrToLog(const std::filesystem::path& logFile);
    ~StderrToLog();
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

private:
    int saved_ = -1;
};

}  // namespace engine
