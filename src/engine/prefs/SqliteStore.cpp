#include "engine/prefs/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "platform/data.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 1000;  // the maintainers' tool may hold the file for a moment
constexpr int kOpenAttempts = 3;      // a full disk or a locked journal may clear in a moment
constexpr auto kOpenRetryPause = std::chrono::milliseconds(200);

// Resets and unbinds a cached statement when the call that uses it ends, whatever the outcome.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Use& Text(int index, std::string_view text) {
        sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return sqlite3_step(s_); }
    std::string Column(int index) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, index));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, index))) : std::string();
    }

private:
    sqlite3_stmt* s_;
};

// Results that mean the file itself is bad. Anything else (a full disk, an I/O error, a journal
// that cannot be opened, busy, out of memory) says nothing about the saved entries.
bool IsDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.string() + suffix);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, LogFn log)
    : file_(std::move(file)), log_(std::move(log)) {
    Open();
}

SqliteStore::~SqliteStore() {
    if (db_) FlushHeld();
    Close();
}

void SqliteStore::Open() {
    auto failure = TryOpen();
    for (int attempt = 1; failure && !failure->damaged && attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(kOpenRetryPause);
        failure = TryOpen();
    }
    if (!failure) return;
    std::error_code ec;
    if (!failure->damaged || !std::filesystem::exists(file_, ec))
        throw DataError(file_.filename().string() +
                        ": cannot open the preference store (left as it is): " + failure->message);
    MoveAside(failure->message);
    if ((failure = TryOpen()))
        throw DataError(file_.filename().string() +
                        ": cannot create the preference store: " + failure->message);
}

// Checks before it changes anything, so that a file that is not ours is moved aside untouched.
std::optional<SqliteStore::OpenFailure> SqliteStore::TryOpen() {
    std::error_code ec;
    const bool empty = !std::filesystem::exists(file_, ec) || std::filesystem::file_size(file_, ec) == 0;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (auto failure = QuickCheck()) {
        Close();
        return failure;
    }
    // A new file holds nothing to lose: it is made in WAL mode at once and without syncs (a torn one
    // is moved aside next time), instead of as a rollback journal first.
    if (empty && (rc = sqlite3_exec(db_, "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL", nullptr, nullptr,
                                    nullptr)) != SQLITE_OK)
        return Failed(rc);
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                      " WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    if (auto failure = Prepare()) return failure;
    // WAL with NORMAL sync: a committed write survives a crash or a kill of the game.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    return std::nullopt;
}

SqliteStore::OpenFailure SqliteStore::Failed(int code) {
    OpenFailure failure{IsDamage(code), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    Close();
    return failure;
}

std::optional<SqliteStore::OpenFailure> SqliteStore::Prepare() {
    struct Text {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Text statements[] = {
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&set_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&entries_, "SELECT key, value FROM prefs ORDER BY key"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Text& t : statements)
        if (int rc = sqlite3_prepare_v3(db_, t.sql, -1, SQLITE_PREPARE_PERSISTENT, t.slot, nullptr);
            rc != SQLITE_OK) {
            // Our own statements only fail to compile over a table of another shape: not our file.
            OpenFailure failure = Failed(rc);
            failure.damaged = failure.damaged || rc == SQLITE_ERROR;
            return failure;
        }
    return std::nullopt;
}

// Reading every page once finds a damaged file at start-up instead of in the middle of play.
std::optional<SqliteStore::OpenFailure> SqliteStore::QuickCheck() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW)
        if (auto* text = sqlite3_column_text(check, 0)) verdict = reinterpret_cast<const char*>(text);
    std::optional<OpenFailure> failure;
    if (rc != SQLITE_ROW)
        failure = OpenFailure{IsDamage(rc), sqlite3_errmsg(db_)};
    else if (verdict != "ok")
        failure = OpenFailure{true, "integrity check: " + verdict};
    sqlite3_finalize(check);
    return failure;
}

void SqliteStore::MoveAside(const std::string& why) {
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 1; aside.empty() || std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(file_, ".damaged-" + std::to_string(n));
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        throw DataError(file_.filename().string() + ": damaged (" + why +
                        ") and cannot be moved aside: " + ec.message());
    // The journal belongs to the damaged file; a fresh file must not replay it.
    std::filesystem::rename(WithSuffix(file_, "-wal"), WithSuffix(aside, "-wal"), ec);
    std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
    log_("prefs: " + file_.filename().string() + " is damaged (" + why + "); moved to " +
         aside.filename().string() + ", starting with an empty store");
}

void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&has_, &get_, &set_, &delete_, &deleteAll_, &entries_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::LogError(std::string_view what) {
    log_("prefs: " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
}

bool SqliteStore::Has(std::string_view key) {
    FlushHeld();
    if (auto held = held_.find(key); held != held_.end()) return held->second.has_value();
    Use q(has_);
    int rc = q.Text(1, key).Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("a lookup");
    return rc == SQLITE_ROW;
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
    FlushHeld();
    if (auto held = held_.find(key); held != held_.end()) return held->second;
    Use q(get_);
    int rc = q.Text(1, key).Step();
    if (rc == SQLITE_ROW) return q.Column(0);
    if (rc != SQLITE_DONE) LogError("a read");
    return std::nullopt;
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    return Commit(std::string(key), std::string(value));
}

bool SqliteStore::Delete(std::string_view key) {
    return Commit(std::string(key), std::nullopt);
}

// The newest write of a key replaces a held one.
bool SqliteStore::Commit(std::string key, std::optional<std::string> value) {
    held_.insert_or_assign(std::move(key), std::move(value));
    return FlushHeld();
}

void SqliteStore::BeginGroup() {
    ++groupDepth_;
}

std::optional<bool> SqliteStore::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return std::nullopt;
    return FlushHeld();
}

bool SqliteStore::FlushHeld() {
    if (held_.empty() || groupDepth_ > 0) return true;
    const bool wasFailing = heldLogged_;
    if (auto failure = WriteHeld()) {
        if (!heldLogged_)
            log_("prefs: a write failed (" + *failure + "); it is held and tried again with the next one");
        heldLogged_ = true;
        return false;
    }
    held_.clear();
    if (wasFailing) log_("prefs: the writes held back are stored now");
    heldLogged_ = false;
    return true;
}

// Held writes may belong together (a purchase's coins and its goods): all of them or none.
std::optional<std::string> SqliteStore::WriteHeld() {
    if (!Exec(begin_)) return std::string(sqlite3_errmsg(db_));
    bool written = true;
    for (auto it = held_.begin(); written && it != held_.end(); ++it) written = Write(it->first, it->second);
    if (written && Exec(commit_)) return std::nullopt;
    std::string failure = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) Exec(rollback_);
    return failure;
}

bool SqliteStore::Exec(sqlite3_stmt* statement) {
    Use q(statement);
    return q.Step() == SQLITE_DONE;
}

bool SqliteStore::Write(const std::string& key, const std::optional<std::string>& value) {
    Use q(value ? set_ : delete_);
    q.Text(1, key);
    if (value) q.Text(2, *value);
    return q.Step() == SQLITE_DONE;
}

bool SqliteStore::DeleteAll() {
    held_.clear();
    Use q(deleteAll_);
    if (q.Step() == SQLITE_DONE) return true;
    LogError("deleting every entry");
    return false;
}

void SqliteStore::Checkpoint() {
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        LogError("a checkpoint");
}

std::vector<std::pair<std::string, std::string>> SqliteStore::Entries() {
    FlushHeld();
    std::map<std::string, std::string> merged;
    {
        Use q(entries_);
        int rc;
        while ((rc = q.Step()) == SQLITE_ROW) merged.emplace(q.Column(0), q.Column(1));
        if (rc != SQLITE_DONE) LogError("listing the entries");
    }
    for (const auto& [key, value] : held_) {
        if (value) merged.insert_or_assign(key, *value);
        else merged.erase(key);
    }
    return {merged.begin(), merged.end()};
}

}  // namespace engine
