// SPDX-License-Identifier: MIT
#include "engine/http/HttpWorker.h"

// Types and constants only: every function is looked up in the library the worker opens.
#include <curl/curl.h>

#include <map>
#include <utility>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The functions of libcurl this file calls.
struct Curl {
    // The pointer types come from curl's own declarations, so calls through them are checked like
    // direct ones. They stay null until Bind fills them.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
};

// Empty when every function was found, else why not.
std::string Bind(SharedLibrary& lib, Curl& c) {
    lib.Bind(c.globalInit, "curl_global_init");
    lib.Bind(c.easyInit, "curl_easy_init");
    lib.Bind(c.easySetopt, "curl_easy_setopt");
    lib.Bind(c.easyGetinfo, "curl_easy_getinfo");
    lib.Bind(c.easyCleanup, "curl_easy_cleanup");
    lib.Bind(c.easyStrerror, "curl_easy_strerror");
    lib.Bind(c.multiInit, "curl_multi_init");
    lib.Bind(c.multiCleanup, "curl_multi_cleanup");
    lib.Bind(c.multiAdd, "curl_multi_add_handle");
    lib.Bind(c.multiRemove, "curl_multi_remove_handle");
    lib.Bind(c.multiPerform, "curl_multi_perform");
    lib.Bind(c.multiInfoRead, "curl_multi_info_read");
    lib.Bind(c.multiPoll, "curl_multi_poll");
    lib.Bind(c.multiWakeup, "curl_multi_wakeup");
    return lib.error();
}

// Older libcurl's global set-up is not safe against itself on two threads; every worker has one.
bool GlobalInit(const Curl& c) {
    // One mutex for the whole process, shared by the workers, since the set-up it guards is global
    // too.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

// One request under way. Curl keeps pointers to this object and its error buffer, so it must stay
// at one address until its handle is cleaned up; that is why it is held by unique_ptr.
struct Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Stops reading once the answer outgrows the limit: a huge answer never fills memory.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->job.maxBytes) {
        t->tooLarge = true;
        // Returning fewer bytes than were offered makes curl abort with a write error; the flag
        // lets Finish give the real reason.
        return 0;
    }
    t->body.append(data, n);
    return n;
}

std::string LimitText(std::size_t maxBytes) {
    return "the answer is larger than " + std::to_string(maxBytes / 1024) + " KiB";
}

void Configure(const Curl& c, Transfer& t) {
    CURL* e = t.easy;
    c.easySetopt(e, CURLOPT_URL, t.job.url.c_str());
    // The same limit is set for redirects, so an answer cannot lead the transfer to another
    // protocol.
    c.easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.easySetopt(e, CURLOPT_MAXREDIRS, 5L);
    c.easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which does not work well off the main
    // thread.
    c.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, connecting included.
    c.easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.job.timeoutMs));
    c.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.job.timeoutMs));
    // Stops early when the server announces too large a size; Collect catches answers whose size
    // was not announced.
    c.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.job.maxBytes));
    c.easySetopt(e, CURLOPT_USERAGENT, "arrowguard");
    c.easySetopt(e, CURLOPT_WRITEFUNCTION, Collect);
    c.easySetopt(e, CURLOPT_WRITEDATA, &t);
    c.easySetopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    // Lets Advance get from a finished curl handle back to its Transfer.
    c.easySetopt(e, CURLOPT_PRIVATE, &t);
}

HttpOutcome Finish(const Curl& c, Transfer& t, CURLcode code) {
    HttpOutcome out;
    out.id = t.job.id;
    long status = 0;
    c.easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    out.status = static_cast<int>(status);
    // Tested first, because an answer cut off by Collect also carries a curl error, and that text
    // would hide the cause.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = LimitText(t.job.maxBytes);
    } else if (code != CURLE_OK) {
        // The buffer holds the detailed message if curl wrote one; otherwise the general text for
        // the code is used.
        out.error = t.errorText[0] ? t.errorText : c.easyStrerror(code);
        // A status may have arrived before the transfer broke; it is cleared so that the failure
        // does not look like an answer.
        out.status = 0;
    } else if (status >= 400) {
        // For curl a 404 is a completed transfer, so the outcome has an error and still keeps its
        // status and text.
        out.error = "HTTP status " + std::to_string(status);
    }
    if (code == CURLE_OK) out.text = std::move(t.body);
    return out;
}

}  // namespace

struct HttpWorker::Transfers {
    Curl curl;
    std::string error;       // why there is no web client, once tried
    CURLM* multi = nullptr;  // set under the worker's mutex: Submit and the destructor wake it
    // Used by the worker thread alone while it runs; the destructor touches it only after the
    // join.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> running;
};

HttpWorker::HttpWorker(std::string library)
    : library_(std::move(library)), transfers_(std::make_unique<Transfers>()) {}

HttpWorker::~HttpWorker() {
    if (!thread_.joinable()) return;  // never started: no thread, no web client
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the thread cannot test its wait condition and then miss the
        // change before it sleeps.
        stop_ = true;
        WakeTransfers();
    }
    wake_.notify_one();
    // From here on no other thread uses the curl handles, so they can be taken down.
    thread_.join();
    Transfers& ts = *transfers_;
    if (!ts.multi) return;
    for (auto& [id, t] : ts.running) {
        // Each handle leaves the multi handle before it is cleaned up, and the multi handle goes
        // last, as curl requires.
        ts.curl.multiRemove(ts.multi, t->easy);
        ts.curl.easyCleanup(t->easy);
    }
    ts.curl.multiCleanup(ts.multi);
}

void HttpWorker::Submit(HttpJob job) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(job));
        // The thread may be asleep in curl's poll or on the condition, so both are woken.
        WakeTransfers();
    }
    wake_.notify_one();
}

std::vector<HttpOutcome> HttpWorker::TakeFinished() {
    std::lock_guard lock(mutex_);
    // Hands over the finished outcomes and leaves the outbox empty, so each is delivered once.
    return std::exchange(outbox_, {});
}

void HttpWorker::WakeTransfers() {
    // Call with the mutex held, as `multi` is set under it. Before the web client is open there is
    // no poll to wake.
    if (transfers_->multi) transfers_->curl.multiWakeup(transfers_->multi);
}

// The thread itself starts here: a run that ends before its first frame is out starts none.
void HttpWorker::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void HttpWorker::Run() {
    {
        std::unique_lock lock(mutex_);
        // The web client loads for its first job, not before: most runs fetch nothing.
        wake_.wait(lock, [this] { return stop_ || !inbox_.empty(); });
        // Stopped before any job came: the library is never loaded.
        if (stop_) return;
    }
    Open();
    while (WaitForWork()) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard lock(mutex_);
            // Takes the whole inbox in one short lock, so Submit does not wait while transfers are
            // worked on.
            jobs.swap(inbox_);
        }
        if (!transfers_->multi) {
            Refuse(jobs);
            // Back to WaitForWork, which sleeps until more jobs come; they are refused with the
            // same error.
            continue;
        }
        Start(jobs);
        Advance();
        // Sleeps until there is network activity, a wake-up or one second has passed. A wake-up
        // sent before the poll begins still ends it at once, so a job submitted since the swap is
        // not left waiting.
        transfers_->curl.multiPoll(transfers_->multi, nullptr, 0, 1000, nullptr);
    }
}

// Without a web client the thread sleeps on the condition; with one, in the transfers' poll.
bool HttpWorker::WaitForWork() {
    std::unique_lock lock(mutex_);
    if (!transfers_->multi) wake_.wait(lock, [this] { return stop_ || !inbox_.empty(); });
    // With a web client this returns at once even when the inbox is empty, since running transfers
    // still need Advance.
    return !stop_;
}

void HttpWorker::Open() {
    Transfers& ts = *transfers_;
    SharedLibrary lib(library_);
    ts.error = Bind(lib, ts.curl);
    if (ts.error.empty() && !GlobalInit(ts.curl)) ts.error = library_ + " cannot start";
    // On failure `multi` stays null, and that is what makes Run refuse jobs.
    if (!ts.error.empty()) return;
    CURLM* multi = ts.curl.multiInit();
    if (!multi) {
        ts.error = library_ + " cannot start";
        return;
    }
    // Published only when set-up is complete; from now on Submit and the destructor wake the poll.
    std::lock_guard lock(mutex_);
    ts.multi = multi;
}

void HttpWorker::Refuse(std::vector<HttpJob>& jobs) {
    std::lock_guard lock(mutex_);
    for (auto& job : jobs) outbox_.push_back({job.id, 0, {}, transfers_->error});
}

void HttpWorker::Start(std::vector<HttpJob>& jobs) {
    Transfers& ts = *transfers_;
    for (auto& job : jobs) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = ts.curl.easyInit();
        // Only this job fails; the others in the batch still start.
        if (!t->easy) {
            std::lock_guard lock(mutex_);
            outbox_.push_back({t->job.id, 0, {}, library_ + " cannot start a transfer"});
            continue;
        }
        Configure(ts.curl, *t);
        ts.curl.multiAdd(ts.multi, t->easy);
        // The map now owns the transfer. Only the unique_ptr moves, so the addresses given to curl
        // in Configure stay valid.
        ts.running[t->job.id] = std::move(t);
    }
}

void HttpWorker::Advance() {
    Transfers& ts = *transfers_;
    int active = 0;
    // Moves the transfers on as far as they can go without blocking; the finished ones are then
    // read as messages.
    ts.curl.multiPerform(ts.multi, &active);
    int left = 0;
    while (CURLMsg* msg = ts.curl.multiInfoRead(ts.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        ts.curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // Must come before the handle is removed, since the message is not valid after that and
        // Finish still queries the handle.
        HttpOutcome out = Finish(ts.curl, *t, msg->data.result);
        ts.curl.multiRemove(ts.multi, t->easy);
        ts.curl.easyCleanup(t->easy);
        // Destroys the Transfer, so `t` must not be used below; the id is taken from the outcome
        // instead.
        ts.running.erase(out.id);
        std::lock_guard lock(mutex_);
        outbox_.push_back(std::move(out));
    }
}

}  // namespace engine
