// SPDX-License-Identifier: MIT
#include "engine/core/StderrToLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Swaps the process's standard error descriptor for a log file while at least one StderrToLog
// lives. One mutex guards the count and the saved descriptor, which the constructor, the
// destructor and Print share across threads.
std::mutex diversion;
int diverters = 0;
int terminal = -1;  // the stream as it was before the first diversion; -1 when not diverted

void WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        // write may take only part of the text, hence the loop; on an error the rest is dropped.
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

StderrToLog::StderrToLog(const std::filesystem::path& logFile) {
    std::lock_guard lock(diversion);
    // Counted even if opening fails below, so each destructor has its match.
    if (diverters++ > 0) return;
    int fd = open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // no log file: the messages stay where they were
    std::fflush(stderr);
    terminal = dup(STDERR_FILENO);
    if (terminal < 0 || dup2(fd, STDERR_FILENO) < 0) {
        if (terminal >= 0) close(terminal);
        terminal = -1;
    }
    close(fd);
}

StderrToLog::~StderrToLog() {
    std::lock_guard lock(diversion);
    if (--diverters > 0 || terminal < 0) return;
    // Pushes out buffered text while the descriptor still points at the log.
    std::fflush(stderr);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
    terminal = -1;
}

void StderrToLog::Print(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::lock_guard lock(diversion);
    std::fflush(stderr);
    WriteAll(terminal >= 0 ? terminal : STDERR_FILENO, text);
}

}  // namespace engine
