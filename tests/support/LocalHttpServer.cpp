// SPDX-License-Identifier: MIT
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

// Serves HTTP on loopback with one accepting thread and one more thread per connection. The
// constructor opens the listener and the stop pipe before it starts the accepting thread, which
// waits on both. A connection's thread reads the request head, records its first line, copies the
// current reply and then answers, stays silent or streams. The mutex guards the reply and the
// recorded requests. A byte in the stop pipe ends the waits in WaitReadable, so the destructor can
// join the threads.
int Listen(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0)
        throw std::runtime_error("the local test server cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes: if 60 of 100 go out, the next call starts at
        // offset 60. MSG_NOSIGNAL turns a client's early close into an error return, where SIGPIPE
        // would end the whole test program.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(HttpReply reply) : reply_(std::move(reply)) {
    listener_ = Listen(port_);
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the local test server");
    acceptor_ = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    char c = 'x';
    // One byte serves all threads: nobody reads it, so the pipe stays readable for waits that
    // begin later too.
    [[maybe_unused]] auto n = ::write(stopPipe_[1], &c, 1);
    // The acceptor goes first because it alone adds to clients_; after this join the list no
    // longer grows.
    acceptor_.join();
    for (auto& t : clients_) t.join();
    ::close(listener_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::SetReply(HttpReply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

std::vector<std::string> LocalHttpServer::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LocalHttpServer::ClosedPort() {
    int port = 0;
    int fd = Listen(port);
    ::close(fd);
    return port;
}

// Readable within the time, and not told to stop.
bool LocalHttpServer::WaitReadable(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) return false;
    // The stop byte wins even if the client has sent data. POLLHUP counts as readable so that the
    // caller's recv runs and sees the end of the connection.
    return !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
}

void LocalHttpServer::Accept() {
    for (;;) {
        if (!WaitReadable(listener_, -1)) return;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        clients_.emplace_back([this, client] { Serve(client); });
    }
}

void LocalHttpServer::Serve(int client) {
    std::string request;
    char buf[4096];
    // The head may arrive in pieces, so the whole text is searched each time. Five seconds without
    // data, a close or the stop byte ends the reading, and what came so far is still recorded and
    // answered.
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client, 5000)) {
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    HttpReply reply;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request.substr(0, request.find("\r\n")));
        // Copied under the lock, so that a slow or huge answer does not hold up SetReply, Requests
        // or other connections.
        reply = reply_;
    }
    if (reply.mode == HttpReply::Mode::Silent) {
        while (WaitReadable(client, -1) && ::recv(client, buf, sizeof buf, 0) > 0) {
        }
    } else if (reply.mode == HttpReply::Mode::Huge) {
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        if (reply.announceLength) head += "Content-Length: " + std::to_string(reply.hugeBytes) + "\r\n";
        // The default 10 MiB goes out as 160 of these 64 KiB chunks. A client that hangs up makes
        // SendAll fail, which ends the stream early.
        std::string chunk(64 * 1024, '"');
        bool open = SendAll(client, head + "\r\n");
        for (size_t sent = 0; open && sent < reply.hugeBytes; sent += chunk.size()) {
            open = SendAll(client, chunk);
            if (open) hugeSent_ += chunk.size();
        }
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        SendAll(client, "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                            "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                            std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body);
    }
    ::close(client);
}

std::string WorldTimeAnswer(const std::string& dateTime) {
    // The field order matters. Split at double quotes, the opening brace is part 1, abbreviation
    // takes parts 2 to 5, client_ip parts 6 to 9, and the name datetime and its colon parts 10 and
    // 11, which makes the value part 12.
    return "{\"abbreviation\":\"GMT\",\"client_ip\":\"127.0.0.1\",\"datetime\":\"" + dateTime +
           "\",\"day_of_week\":3,\"day_of_year\":357,\"dst\":false,\"dst_from\":null,\"dst_offset\":0,"
           "\"dst_until\":null,\"raw_offset\":0,\"timezone\":\"Europe/London\",\"unixtime\":1798050924,"
           "\"utc_datetime\":\"" + dateTime + "\",\"utc_offset\":\"+00:00\",\"week_number\":52}";
}

}  // namespace test
