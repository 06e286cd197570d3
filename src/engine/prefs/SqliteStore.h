// SPDX-License-Identifier: MIT
#pragma once
// One SQLite file of text entries: WAL journal, every write its own committed transaction, keys and
// values always bound as parameters; a group of writes is one transaction. Only a file that is not
// a database, is corrupt or is not a store of ours is moved aside on open, untouched; any other
// failure (a full disk, an unreadable journal) leaves the file as it is.
//
// No call waits on the file: reads are answered from memory (the whole store is read on open and
// only this connection writes it), and a write that cannot be committed at once (another process
// holds the file, the disk is full, the file is read-only) is held in memory, kept in
// "<file>.unsaved" beside the store, tried again with every later write and now and then, and
// written by the next start if this run cannot.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

class SqliteStore {
public:
    using LogFn = std::function<void(std::string_view)>;

    /// Opens (or creates) `file`. A damaged or foreign file is renamed to "<file>.damaged-<n>" with
    /// one line to `log`, and an empty store takes its place. Any other failure is tried again a
    /// few times, then throws DataError and leaves the file alone; so does a failure to make a store
    /// there. `readOnly` opens an existing store to read beside a game that writes it: nothing is
    /// made, moved or written.
    SqliteStore(std::filesystem::path file, LogFn log, bool readOnly = false);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Has(std::string_view key) const;
    std::optional<std::string> Get(std::string_view key) const;
    /// False when the write could not be committed: it is then held and tried again (one log line
    /// when writes start failing, one when they are stored again). Inside a group it is held for
    /// the group's commit, and the answer is true.
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    /// The entry under `key` as it is now is copied into the table `kept` (with the time, UTC), in
    /// the transaction of the key's next write, so that write cannot lose it.
    void KeepAside(std::string_view key);
    /// Holds every write until the matching EndGroup, which commits them in one transaction.
    void BeginGroup();
    /// The outermost one answers whether the group is committed (else it is held, whole, and
    /// tried again); an inner one, or one without a BeginGroup, answers nothing.
    std::optional<bool> EndGroup();
    /// Writes held back because they failed; 0 once they are all committed.
    std::size_t HeldWrites() const { return held_.size(); }
    /// Tries the held writes again, without waiting, at most once a second: for the frame loop.
    void Retry();
    bool DeleteAll();
    /// Asks for the journal to be copied into the main file and returns at once: the copy runs on a
    /// worker with its own connection (in the browser, where there are no threads, it runs now).
    void Checkpoint();
    /// Returns once every checkpoint asked for so far has run.
    void WaitForCheckpoint();
    std::vector<std::pair<std::string, std::string>> Entries() const;

    struct Unsaved {
        std::size_t writes = 0;  // held writes this run could not commit
        bool keptBeside = false; // they are in unsavedFile() for the next start
        std::string why;         // the last failure
    };
    /// Tries the held writes a last time (waiting up to a second for another process) and keeps
    /// the rest in unsavedFile(). Later calls answer the same; the destructor calls it.
    Unsaved Finish();

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path unsavedFile() const;

private:
    struct OpenFailure {
        bool damaged;  // the file is not a readable store of ours (rather than busy or full)
        std::string message;
    };
    struct Held {
        std::optional<std::string> value;  // empty: a delete
        std::optional<std::string> keptAt; // the old entry goes to `kept` first, marked with this time
    };
    void Open();
    void HandOverSyncs();
    void KeepDiscardedWal();
    std::optional<OpenFailure> TryOpen();
    std::optional<OpenFailure> Shape();
    std::optional<OpenFailure> ForeignCheck();
    std::optional<OpenFailure> Prepare();
    std::optional<OpenFailure> QuickCheck();
    std::optional<OpenFailure> LoadEntries();
    bool PrepareKept();
    OpenFailure Failed(int code);  // closes the connection
    void MoveAside(const std::string& why);
    void Close();
    void LogError(std::string_view what);
    void TakeUnsaved();
    bool KeepUnsaved(bool durably);
    bool Write(const std::string& key, const Held& held);
    void Commit(std::string key, std::optional<std::string> value);
    bool FlushHeld();
    /// Writes every held entry in one transaction; the failure's message when it is not committed.
    std::optional<std::string> WriteHeld();
    bool Exec(sqlite3_stmt* statement);

    std::filesystem::path file_;
    LogFn log_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* keep_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int groupDepth_ = 0;
    std::map<std::string, std::string, std::less<>> entries_;  // the store as the game sees it
    std::map<std::string, Held, std::less<>> held_;            // not committed yet
    std::string heldFailure_;  // why the held writes failed; empty while writes succeed
    bool unsavedKept_ = false; // unsavedFile() holds the held writes
    std::chrono::steady_clock::time_point lastTry_{};
    std::optional<Unsaved> finished_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // made at the first checkpoint
};

}  // namespace engine
