// SPDX-License-Identifier: MIT
#include "engine/http/HttpSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/http/HttpWorker.h"
#include "platform/data.h"

namespace engine {
namespace {

// Runs the game's web requests from sending to completion. Get registers a request under a fresh
// id and passes it to the worker, or notes a refusal for an address that is not http or https.
// RunCallbacks, called once the engine reaches its callbacks stage, gathers refusals and worker
// outcomes in one list and completes those whose request was sent in an earlier frame. The free
// functions at the end stand in with defaults or a failed request when there is no system.
constexpr int kLongestTimeoutMs = 120'000;
constexpr auto kAwaitMargin = std::chrono::seconds(2);  // beyond a transfer's own timeout

bool IsWebUrl(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

Http::ServiceSettings ReadWorldTimeSettings(const DataNode& settings) {
    const DataNode section = settings["worldTime"];
    Http::ServiceSettings s;
    s.url = section.String("url");
    if (!IsWebUrl(s.url)) section["url"].Fail("must be an http:// or https:// address");
    // The settings may leave the timeout out, which keeps the default; a given one must lie
    // between 1 and 120000 ms.
    if (section.Has("timeoutMs")) s.timeoutMs = section.IntIn("timeoutMs", 1, kLongestTimeoutMs);
    return s;
}

HttpSystem::HttpSystem(Engine& engine, std::string library)
    : engine_(engine), worldTime_(ReadWorldTimeSettings(engine.settings())),
      worker_(std::make_unique<HttpWorker>(std::move(library))) {}

HttpSystem::~HttpSystem() = default;

HttpSystem* HttpSystem::Find() {
    return Engine::Find<HttpSystem>();
}

std::shared_ptr<const WebRequest> HttpSystem::Get(std::string url, int timeoutMs) {
    // Copies the address, since the original is still checked and then moved into the job below.
    auto request = std::make_shared<WebRequest>(url);
    std::uint64_t id = nextId_++;
    pending_[id] = {request, engine_.frame()};
    if (!IsWebUrl(url)) {
        // A refusal is queued rather than completed here, so the caller sees it in a later frame
        // like any other failure.
        refused_.emplace_back(id, "only http:// and https:// addresses are fetched");
    } else {
        // A timeout of zero or less means the default. Jobs submitted before the worker starts
        // wait in its inbox.
        worker_->Submit({id, std::move(url), timeoutMs > 0 ? timeoutMs : Http::kDefaultTimeoutMs,
                         Http::kMaxAnswerBytes});
    }
    return request;
}

void HttpSystem::RunCallbacks() {
    if (!workerStarted_ && engine_.frame() > 1) {  // the first frame is out: the web client may load
        worker_->Start();
        workerStarted_ = true;
    }
    // The list is emptied as it is read, so each refusal is turned into an outcome once, with
    // status 0 and no text.
    for (auto& [id, error] : std::exchange(refused_, {})) held_.push_back({id, 0, {}, std::move(error)});
    if (engine_.options().awaitWeb && engine_.headless() && workerStarted_) AwaitAnswers();
    for (auto& outcome : worker_->TakeFinished()) held_.push_back(std::move(outcome));
    std::vector<HttpOutcome> later;
    for (auto& outcome : held_) {
        auto it = pending_.find(outcome.id);
        if (it == pending_.end()) continue;
        // Sent in this very frame: the outcome waits in the list until the next call.
        if (it->second.frame == engine_.frame()) {
            later.push_back(std::move(outcome));
            continue;
        }
        // Taken out of the map before completion; the local pointer keeps the request alive even
        // if the game has dropped its own.
        auto request = std::move(it->second.request);
        pending_.erase(it);
        Complete(*request, outcome.status, std::move(outcome.text), std::move(outcome.error));
    }
    held_ = std::move(later);
}

// A request sent in an earlier frame whose outcome has not come from the worker yet.
bool HttpSystem::AnswerDue() const {
    return std::any_of(pending_.begin(), pending_.end(), [this](const auto& p) {
        return p.second.frame < engine_.frame() &&
               std::none_of(held_.begin(), held_.end(), [&](const HttpOutcome& o) { return o.id == p.first; });
    });
}

// The transfers keep their own timeouts, so the wait ends; the margin only guards against a stuck
// worker.
void HttpSystem::AwaitAnswers() {
    // One deadline for the whole wait, 120 s plus 2 s, not one for each request.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestTimeoutMs) + kAwaitMargin;
    while (AnswerDue() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Outcomes must be collected inside the loop, because AnswerDue looks for them in held_.
        for (auto& outcome : worker_->TakeFinished()) held_.push_back(std::move(outcome));
    }
}

void HttpSystem::Complete(WebRequest& request, int status, std::string text, std::string error) {
    TraceLine line("http");
    line.Str("url", request.url());
    // Status 0 means there was no usable HTTP answer, so the trace leaves it out.
    if (status) line.Int("status", status);
    if (!error.empty()) line.Str("error", error);
    // The size is read before the text is moved into the request.
    line.Int("bytes", static_cast<std::int64_t>(text.size()));
    if (!error.empty()) engine_.Log("http: GET " + request.url() + " failed: " + error);
    request.status_ = status;
    request.text_ = std::move(text);
    request.error_ = std::move(error);
    // Set last, after the fields it announces. The trace line is written when `line` goes out of
    // scope.
    request.done_ = true;
}

std::shared_ptr<const WebRequest> HttpSystem::Failed(std::string url, std::string error) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    request->error_ = std::move(error);
    // Done from the start: unlike a request from Get, this one never passes through RunCallbacks
    // and leaves no trace line.
    request->done_ = true;
    return request;
}

}  // namespace engine

namespace Http {

const ServiceSettings& WorldTime() {
    // Static because a reference to it is returned.
    static const ServiceSettings none;
    auto* s = engine::HttpSystem::Find();
    return s ? s->worldTime() : none;
}

std::shared_ptr<const WebRequest> Get(std::string url, int timeoutMs) {
    if (auto* s = engine::HttpSystem::Find()) return s->Get(std::move(url), timeoutMs);
    return engine::HttpSystem::Failed(std::move(url), "there is no web client");
}

}  // namespace Http
