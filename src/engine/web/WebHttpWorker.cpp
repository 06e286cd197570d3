// SPDX-License-Identifier: MIT
// Web requests in the browser: Emscripten's fetch (an XMLHttpRequest underneath) runs them on the
// page's own event loop, so a frame never waits; the outcomes are collected as on the desktop, with
// the same timeout, answer limit and failure reports.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <utility>

#include "engine/http/HttpWorker.h"

namespace engine {
namespace {

std::string LimitText(std::size_t maxBytes) {
    return "the answer is larger than " + std::to_string(maxBytes / 1024) + " KiB";
}

// A status of 0 is no answer at all; the browser tells a timeout apart and nothing more (the
// network, the address and the server's cross-origin rules look the same from the page).
std::string FailureText(const emscripten_fetch_t& f, const HttpJob& job) {
    if (std::strstr(f.statusText, "imeout"))
        return "timed out after " + std::to_string(job.timeoutMs) + " ms";
    return "no answer from the server (the network, the address or its cross-origin rules)";
}

}  // namespace

struct HttpWorker::Transfers {
    struct Running {
        HttpJob job;
        emscripten_fetch_t* fetch = nullptr;
    };
    std::map<std::uint64_t, Running> running;
    std::vector<HttpOutcome> finished;
    bool closing = false;        // closing a running fetch reports it failed: that report is dropped
    std::uint64_t starting = 0;  // a fetch that fails at once reports inside emscripten_fetch

    void Begin(HttpJob job);
    void End(emscripten_fetch_t* fetch);
};

void HttpWorker::Transfers::Begin(HttpJob job) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(job.timeoutMs);
    attr.userData = this;
    attr.onsuccess = [](emscripten_fetch_t* f) { static_cast<Transfers*>(f->userData)->End(f); };
    attr.onerror = [](emscripten_fetch_t* f) { static_cast<Transfers*>(f->userData)->End(f); };
    const std::uint64_t id = job.id;
    running[id].job = std::move(job);
    starting = id;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, running[id].job.url.c_str());
    starting = 0;
    if (auto it = running.find(id); it != running.end()) it->second.fetch = fetch;
}

void HttpWorker::Transfers::End(emscripten_fetch_t* f) {
    if (closing) return;
    auto it = running.begin();
    while (it != running.end() && it->second.fetch != f) ++it;
    if (it == running.end()) it = running.find(starting);
    if (it == running.end()) return;
    const HttpJob& job = it->second.job;
    HttpOutcome out;
    out.id = job.id;
    out.status = f->status;
    if (f->status == 0) {
        out.error = FailureText(*f, job);
    } else if (static_cast<std::size_t>(f->numBytes) > job.maxBytes) {
        out.error = LimitText(job.maxBytes);
    } else {
        if (f->status >= 400) out.error = "HTTP status " + std::to_string(f->status);
        out.text.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    finished.push_back(std::move(out));
    running.erase(it);
    emscripten_fetch_close(f);
}

HttpWorker::HttpWorker(std::string library) : library_(std::move(library)), transfers_(std::make_unique<Transfers>()) {}

HttpWorker::~HttpWorker() {
    transfers_->closing = true;
    for (auto& [id, r] : transfers_->running) emscripten_fetch_close(r.fetch);
}

void HttpWorker::Start() {
    if (started_) return;
    started_ = true;
    for (auto& job : std::exchange(inbox_, {})) transfers_->Begin(std::move(job));
}

void HttpWorker::Submit(HttpJob job) {
    if (started_) transfers_->Begin(std::move(job));
    else inbox_.push_back(std::move(job));
}

std::vector<HttpOutcome> HttpWorker::TakeFinished() { return std::exchange(transfers_->finished, {}); }

}  // namespace engine
