// SPDX-License-Identifier: MIT
#pragma once
// The web client: requests go to a worker thread; their outcomes come back to the game in the
// outside-callbacks stage (never in the frame that sent them), each traced as one `http` line.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/http/HttpWorker.h"
#include "platform/http.h"

class DataNode;

namespace engine {

class Engine;

/// The `worldTime` section of the settings; throws DataError naming the field when it is wrong.
Http::ServiceSettings ReadWorldTimeSettings(const DataNode& settings);

class HttpSystem final : public EngineSystem {
public:
    /// `library`: the web client's shared library, opened by its worker as it starts.
    explicit HttpSystem(Engine& engine, std::string library = kCurlLibrary);
    ~HttpSystem() override;

    static HttpSystem* Find();

    const Http::ServiceSettings& worldTime() const { return worldTime_; }
    std::shared_ptr<const WebRequest> Get(std::string url, int timeoutMs);
    void RunCallbacks() override;
    /// A request that failed before it started (there is no web client).
    static std::shared_ptr<const WebRequest> Failed(std::string url, std::string error);
    /// Requests whose outcome has not been handed to the game yet.
    std::size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<WebRequest> request;
        std::int64_t frame = 0;  // the frame that sent it
    };
    void Complete(WebRequest& request, int status, std::string text, std::string error);
    bool AnswerDue() const;
    void AwaitAnswers();

    Engine& engine_;
    Http::ServiceSettings worldTime_;
    std::unique_ptr<HttpWorker> worker_;
    bool workerStarted_ = false;
    std::map<std::uint64_t, Pending> pending_;
    std::vector<std::pair<std::uint64_t, std::string>> refused_;  // failed before any transfer
    std::vector<HttpOutcome> held_;  // arrived in the frame that sent them
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
