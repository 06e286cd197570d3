// SPDX-License-Identifier: MIT
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

namespace engine {
namespace {

// Another checkpoint (the game connection's automatic one) holds the checkpoint lock only while it
// copies; a few short pauses outlast it.
constexpr int kBusyAttempts = 20;
constexpr auto kBusyPause = std::chrono::milliseconds(5);

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file, LogFn log)
    : file_(std::move(file)), log_(std::move(log)), worker_([this] { Loop(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
    if (db_) sqlite3_close(db_);
}

void WalCheckpointer::Ask() {
    {
        std::lock_guard lock(mutex_);
        ++asked_;
    }
    changed_.notify_all();
}

void WalCheckpointer::Wait() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = asked_;
    changed_.wait(lock, [&] { return done_ >= target || stop_; });
}

void WalCheckpointer::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || asked_ > done_; });
        if (stop_) break;
        const std::uint64_t serving = asked_;
        lock.unlock();
        Run();
        lock.lock();
        done_ = serving;
        changed_.notify_all();
    }
}

bool WalCheckpointer::Connect() {
    if (db_) return true;
    // The default file layer, as the game's own connection uses; never creates the file.
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection learns that the file is in WAL mode only from its first read. Its checkpoints
    // sync the journal, then the main file, before the journal may start again.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK) return true;
    if (!failing_) log_("prefs: the checkpoint cannot open the store: " + std::string(sqlite3_errmsg(db_)));
    failing_ = true;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

void WalCheckpointer::Run() {
    if (!Connect()) return;
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_BUSY) break;
        std::this_thread::sleep_for(kBusyPause);
    }
    if (rc == SQLITE_OK) {
        if (failing_) log_("prefs: checkpoints work again");
        failing_ = false;
        return;
    }
    if (!failing_) log_("prefs: a checkpoint failed: " + std::string(sqlite3_errmsg(db_)));
    failing_ = true;
}

}  // namespace engine
