#pragma once
// One SQLite file of text entries: WAL journal, every write its own committed transaction, keys and
// values always bound as parameters; a group of writes is one transaction. Only a file that is not a database or is corrupt is moved aside
// on open; any other failure (a full disk, an unreadable journal) leaves the file as it is. A write
// that cannot be committed is held in memory and tried again before every later call and on close.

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

class SqliteStore {
public:
    using LogFn = std::function<void(std::string_view)>;

    /// Opens (or creates) `file`. A damaged file is renamed to "<file>.damaged-<n>" with one line
    /// to `log`, and an empty store takes its place. Any other failure is tried again a few times,
    /// then throws DataError and leaves the file alone; so does a failure to make a store there.
    SqliteStore(std::filesystem::path file, LogFn log);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Has(std::string_view key);
    std::optional<std::string> Get(std::string_view key);
    /// False when the write could not be committed: it is then held and tried again (one log line
    /// when writes start failing, one when they are stored again). Inside a group it is held for
    /// the group's commit, and the answer is true.
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    /// Holds every write until the matching EndGroup, which commits them in one transaction.
    void BeginGroup();
    /// The outermost one answers whether the group is committed (else it is held, whole, and
    /// tried again); an inner one, or one without a BeginGroup, answers nothing.
    std::optional<bool> EndGroup();
    /// Writes held back because they failed; 0 once they are all committed.
    std::size_t HeldWrites() const { return held_.size(); }
    bool DeleteAll();
    /// Copies the journal into the main file (a checkpoint).
    void Checkpoint();
    std::vector<std::pair<std::string, std::string>> Entries();

    const std::filesystem::path& file() const { return file_; }

private:
    struct OpenFailure {
        bool damaged;  // the file is not a readable store of ours (rather than busy or full)
        std::string message;
    };
    void Open();
    std::optional<OpenFailure> TryOpen();
    std::optional<OpenFailure> Prepare();
    std::optional<OpenFailure> QuickCheck();
    OpenFailure Failed(int code);  // closes the connection
    void MoveAside(const std::string& why);
    void Close();
    void LogError(std::string_view what);
    bool Write(const std::string& key, const std::optional<std::string>& value);
    bool Commit(std::string key, std::optional<std::string> value);
    bool FlushHeld();
    /// Writes every held entry in one transaction; the failure's message when it is not committed.
    std::optional<std::string> WriteHeld();
    bool Exec(sqlite3_stmt* statement);

    std::filesystem::path file_;
    LogFn log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* entries_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int groupDepth_ = 0;
    std::map<std::string, std::optional<std::string>, std::less<>> held_;  // empty value: a delete
    bool heldLogged_ = false;  // the failure of the held writes has been logged
};

}  // namespace engine
