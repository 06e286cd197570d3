// SPDX-License-Identifier: MIT
#pragma once
// Web requests: an HTTP(S) GET that yields the answer's text or an error.
//
//   auto request = Http::Get(Http::WorldTime().url);
//   WaitUntil answered{[request] { return request->isDone(); }};  // named: see below
//   co_await answered;
//   if (!request->isError()) Use(request->text());
//
// The transfer (connecting, loading the TLS certificate store, reading) runs off the main loop; its
// outcome is handed to the game in the outside-callbacks stage of a later frame, never in the frame
// that asked, so no frame waits for the network. TLS peers and host names are always verified.
// Await a named WaitUntil: GCC 12 destroys a temporary awaiter that holds a capture twice.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class HttpSystem;
}

class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    /// Whether the outcome has arrived; the other answers are meaningful only then.
    bool isDone() const { return done_; }
    /// No answer (no connection, timeout, TLS failure, too large) or an HTTP status of 400 or more.
    bool isError() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    /// The HTTP status; 0 when no answer arrived.
    int status() const { return status_; }
    /// The answer's body as it came (empty on a transport error).
    const std::string& text() const { return text_; }

private:
    friend class engine::HttpSystem;
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string text_;
    std::string error_;
};

namespace Http {

/// Answers with more bytes than this are errors.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
/// A transfer that has not finished after this long is an error.
constexpr int kDefaultTimeoutMs = 10'000;

/// The `worldTime` section of the settings, checked when the engine starts.
struct ServiceSettings {
    std::string url;
    int timeoutMs = kDefaultTimeoutMs;
};
const ServiceSettings& WorldTime();

/// Starts a GET of `url` (http or https only). The request object is the caller's; dropping it
/// does not stop the transfer, whose outcome is then discarded.
std::shared_ptr<const WebRequest> Get(std::string url, int timeoutMs = kDefaultTimeoutMs);

}  // namespace Http
