#pragma once
// The thread that runs web transfers (libcurl's multi interface) so the main loop never waits.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpJob {
    std::uint64_t id = 0;
    std::string url;
    int timeoutMs = 0;
    std::size_t maxBytes = 0;
};

struct HttpOutcome {
    std::uint64_t id = 0;
    int status = 0;     // 0: no answer
    std::string text;
    std::string error;  // empty: the transfer worked (the status may still be an HTTP error)
};

class HttpWorker {
public:
    HttpWorker();
    /// Stops at once: transfers still running are abandoned.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(HttpJob job);
    /// Outcomes finished since the last call, in the order they finished.
    std::vector<HttpOutcome> TakeFinished();

private:
    struct Transfers;
    void Run();

    std::unique_ptr<Transfers> transfers_;  // touched by the worker thread only, after start
    std::mutex mutex_;
    std::vector<HttpJob> inbox_;
    std::vector<HttpOutcome> outbox_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace engine
