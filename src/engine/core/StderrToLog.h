// SPDX-License-Identifier: MIT
#pragma once
// While alive, whatever libraries print on the standard error stream (the sound system probing
// for a card, GL drivers) goes to the game's log file instead of the player's terminal. Threads
// may divert at once (the window and the sound device open side by side): the first diverts, the
// last gives the stream back. The game's own lines still reach the terminal through Print.

#include <filesystem>
#include <string_view>

namespace engine {

class StderrToLog {
public:
    explicit StderrToLog(const std::filesystem::path& logFile);
    ~StderrToLog();
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

    /// Writes one line of the game's own to the terminal, diverted or not.
    static void Print(std::string_view line);
};

}  // namespace engine
