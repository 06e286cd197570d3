// SPDX-License-Identifier: MIT
#pragma once
// Copies a store's WAL journal into its main file on a thread of its own, with its own connection,
// so that the disk syncs of a checkpoint never hold up a frame. The checkpoint is PASSIVE: it never
// takes the writer's lock, so the game's writes (which do not wait) are never refused because of
// it, and the journal starts again from its beginning at the next write once all of it is copied.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    using LogFn = std::function<void(std::string_view)>;

    WalCheckpointer(std::filesystem::path file, LogFn log);
    /// Lets a checkpoint under way finish, drops any asked for later, and closes the connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Returns at once. Asks made while a checkpoint runs are served by one more run after it.
    void Ask();
    /// Blocks until every checkpoint asked for so far has run: for tools and tests that copy the
    /// files right after a save.
    void Wait();

private:
    void Loop();
    void Run();
    bool Connect();

    std::filesystem::path file_;
    LogFn log_;
    sqlite3* db_ = nullptr;  // the worker's own, opened on its first run
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t asked_ = 0;
    std::uint64_t done_ = 0;
    bool stop_ = false;
    bool failing_ = false;  // the last run failed: logged once until one succeeds
    std::thread worker_;    // last: it starts once everything above is ready
};

}  // namespace engine
