// SPDX-License-Identifier: MIT
#pragma once
// A SQLite file layer over the real one that fails on request: the disk filling up, reads going
// bad, a journal that cannot be opened. Installed as the default for as long as it lives.

#include <atomic>
#include <string>

struct sqlite3_vfs;

namespace test {

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Atomic: the store's checkpoints run on a worker thread of their own.
    std::atomic<int> writeFault = 0;   // a result code every write returns instead of writing (0: none)
    std::atomic<int> readFault = 0;    // likewise for every read
    std::string openFaultSuffix;       // files whose name ends so fail to open with SQLITE_CANTOPEN
    std::atomic<int> failedWrites = 0; // writes refused so far
    std::atomic<int> writes = 0;       // writes asked for so far, refused ones too
    std::atomic<int> killAtWrite = 0;  // write number killAtWrite kills the process (SIGKILL) before
                                       // it is made: the files as a kill at that moment leaves them
                                       // (0: never)
    std::atomic<int> sleeps = 0;       // times SQLite slept, waiting for another connection's lock
    std::atomic<bool> holdSyncs = false;    // every sync waits while this holds, for 5 s at most: a
                                            // disk too busy to answer
    std::atomic<int> syncsWaiting = 0;      // syncs waiting on holdSyncs right now
    std::atomic<int> syncsHeldTooLong = 0;  // syncs that gave up waiting after those 5 s

private:
    sqlite3_vfs* vfs_;
};

}  // namespace test
