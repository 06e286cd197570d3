#include "engine/core/StderrToLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

StderrToLog::StderrToLog(const std::filesystem::path& logFile) {
    int fd = open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // no log file: the messages stay where they were
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fd, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
    }
    close(fd);
}

StderrToLog::~StderrToLog() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace engine
