#include "engine/http/HttpWorker.h"

#include <curl/curl.h>

#include <map>
#include <utility>

namespace engine {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
        return 0;
    }
    t->body.append(data, n);
    return n;
}

std::string LimitText(std::size_t maxBytes) {
    return "the answer is larger than " + std::to_string(maxBytes / 1024) + " KiB";
}

void Configure(Transfer& t) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.job.timeoutMs));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.job.timeoutMs));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.job.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "arrowguard");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

HttpOutcome Finish(Transfer& t, CURLcode code) {
    HttpOutcome out;
    out.id = t.job.id;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    out.status = static_cast<int>(status);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = LimitText(t.job.maxBytes);
    } else if (code != CURLE_OK) {
        out.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        out.status = 0;
    } else if (status >= 400) {
        out.error = "HTTP status " + std::to_string(status);
    }
    if (code == CURLE_OK) out.text = std::move(t.body);
    return out;
}

}  // namespace

struct HttpWorker::Transfers {
    CURLM* multi = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> running;
};

HttpWorker::HttpWorker() : transfers_(std::make_unique<Transfers>()) {
    GlobalInit();
    transfers_->multi = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    stop_ = true;
    curl_multi_wakeup(transfers_->multi);
    thread_.join();
    for (auto& [id, t] : transfers_->running) {
        curl_multi_remove_handle(transfers_->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(transfers_->multi);
}

void HttpWorker::Submit(HttpJob job) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(job));
    }
    curl_multi_wakeup(transfers_->multi);
}

std::vector<HttpOutcome> HttpWorker::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(outbox_, {});
}

void HttpWorker::Run() {
    Transfers& ts = *transfers_;
    while (!stop_) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(inbox_);
        }
        for (auto& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->easy = curl_easy_init();
            Configure(*t);
            curl_multi_add_handle(ts.multi, t->easy);
            ts.running[t->job.id] = std::move(t);
        }
        int active = 0;
        curl_multi_perform(ts.multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(ts.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            HttpOutcome out = Finish(*t, msg->data.result);
            curl_multi_remove_handle(ts.multi, t->easy);
            curl_easy_cleanup(t->easy);
            ts.running.erase(out.id);
            std::lock_guard lock(mutex_);
            outbox_.push_back(std::move(out));
        }
        curl_multi_poll(ts.multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace engine
