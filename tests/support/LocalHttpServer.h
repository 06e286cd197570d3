// SPDX-License-Identifier: MIT
#pragma once
// A small HTTP server of the test's own on 127.0.0.1 (a free port): it answers every GET as told,
// stays silent, or streams a huge answer. No other address is ever used.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct HttpReply {
    enum class Mode { Answer, Silent, Huge };
    Mode mode = Mode::Answer;
    int status = 200;
    std::string body;
    int delayMs = 0;  // Answer: how long the server thinks before it answers
    std::size_t hugeBytes = 10 * 1024 * 1024;
    bool announceLength = true;  // Content-Length header (Huge: with it, or read until the close)
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(HttpReply reply = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path = "/api/timezone/Europe/London") const;
    void SetReply(HttpReply reply);
    /// Request lines received ("GET /path HTTP/1.1").
    std::vector<std::string> Requests();
    /// Bytes written to clients in huge answers so far.
    std::size_t hugeBytesSent() const { return hugeSent_; }

    /// A port on 127.0.0.1 where nothing listens (connections are refused).
    static int ClosedPort();

private:
    void Accept();
    void Serve(int client);
    bool WaitReadable(int fd, int timeoutMs);

    int listener_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::mutex mutex_;
    HttpReply reply_;
    std::vector<std::string> requests_;
    std::vector<std::thread> clients_;
    std::atomic<std::size_t> hugeSent_{0};
    std::thread acceptor_;
};

/// A world-time service answer whose twelfth part, split at double quotes, is `dateTime`.
std::string WorldTimeAnswer(const std::string& dateTime);

}  // namespace test
