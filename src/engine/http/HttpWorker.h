// SPDX-License-Identifier: MIT
#pragma once
// The thread that runs web transfers (libcurl's multi interface) so the main loop never waits.
// libcurl, with its TLS stack (some ten milliseconds and megabytes to load), is opened on that
// thread with the first job; the thread itself starts when the worker is told to: the process never
// links libcurl, the game starts the worker after its first frame is shown, so that frame never
// waits for it, a run that asks nothing of the web never loads it nor shares a core with its
// loading, and a run that ends sooner starts no thread. Jobs handed over before wait for the start.

#include <condition_variable>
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

inline constexpr const char* kCurlLibrary = "libcurl.so.4";

class HttpWorker {
public:
    /// `library`: the web client's shared library. Where it cannot be opened, every job fails
    /// with an error that says why.
    explicit HttpWorker(std::string library = kCurlLibrary);
    /// Stops at once: transfers still running are abandoned.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    /// Starts the worker's thread, which opens the web client for the first job (at once if some
    /// wait); once is enough. Jobs submitted before wait for it.
    void Start();
    void Submit(HttpJob job);
    /// Outcomes finished since the last call, in the order they finished.
    std::vector<HttpOutcome> TakeFinished();

private:
    struct Transfers;
    void Run();
    bool WaitForWork();
    void Open();
    void Refuse(std::vector<HttpJob>& jobs);
    void Start(std::vector<HttpJob>& jobs);
    void Advance();
    void WakeTransfers();

    std::string library_;
    std::unique_ptr<Transfers> transfers_;  // the worker thread's; others only wake it, under mutex_
    std::mutex mutex_;                      // guards the inbox, the outbox and stop_
    std::condition_variable wake_;          // the worker sleeps here without libcurl
    std::vector<HttpJob> inbox_;
    std::vector<HttpOutcome> outbox_;
    bool stop_ = false;
    bool started_ = false;  // the browser's worker, which has no thread: jobs go out at once
    std::thread thread_;    // made by Start, on the thread that owns the worker
};

}  // namespace engine
