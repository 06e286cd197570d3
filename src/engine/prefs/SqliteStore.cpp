// SPDX-License-Identifier: MIT
#include "engine/prefs/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/JsonRead.h"
#include "engine/prefs/WalCheck.h"
#include "engine/prefs/WalCheckpointer.h"
#include "platform/data.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 1000;  // on open and at exit only: no frame waits on the file
constexpr auto kRetryPause = std::chrono::seconds(1);
constexpr int kOpenAttempts = 3;      // a full disk or a locked journal may clear in a moment
constexpr auto kOpenRetryPause = std::chrono::milliseconds(200);
#ifndef ARROWGUARD_WEB
constexpr int kAutoCheckpointFrames = 1000;  // SQLite's own default
#endif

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

std::string Changes(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " change" : " changes");
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, LogFn log, bool readOnly)
    : file_(std::move(file)), log_(std::move(log)), readOnly_(readOnly) {
    Open();
    if (!readOnly_) TakeUnsaved();
    sqlite3_busy_timeout(db_, 0);
    if (!readOnly_) HandOverSyncs();
}

// On the desktop every sync is the checkpointer's, off the frame: this connection's commits never
// synced (WAL, synchronous NORMAL), and the one sync left, of the journal's header when a write
// starts it again after a checkpoint, is dropped too. That is safe because the journal only starts
// again once all of it is in the main file and that file is synced: whichever of the new header and
// frames a power cut keeps, the main file holds everything before the checkpoint. The automatic
// checkpoint moves to the worker too.
void SqliteStore::HandOverSyncs() {
#ifndef ARROWGUARD_WEB
    sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int frames) {
            if (frames >= kAutoCheckpointFrames) static_cast<SqliteStore*>(self)->Checkpoint();
            return SQLITE_OK;
        },
        this);
#endif
}

// The worker goes first, so that closing the last connection makes the final checkpoint as always.
SqliteStore::~SqliteStore() {
    Finish();
    checkpointer_.reset();
    if (db_ && !readOnly_) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    Close();
}

std::filesystem::path SqliteStore::unsavedFile() const {
    return WithSuffix(file_, ".unsaved");
}

// Before SQLite opens the store and drops a log it cannot replay, a copy of that log is kept.
void SqliteStore::KeepDiscardedWal() {
    const std::filesystem::path wal = WithSuffix(file_, "-wal");
    auto why = DiscardedWal(wal);
    if (!why) return;
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 1; aside.empty() || std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(wal, ".damaged-" + std::to_string(n));
    std::filesystem::copy_file(wal, aside, ec);
    log_("prefs: " + wal.filename().string() + " cannot be replayed (" + *why +
         "), so the changes since the last checkpoint are lost; " +
         (ec ? "it cannot be copied aside: " + ec.message() : "a copy is kept as " + aside.filename().string()));
}

void SqliteStore::Open() {
    if (!readOnly_) KeepDiscardedWal();
    auto failure = TryOpen();
    for (int attempt = 1; failure && !failure->damaged && attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(kOpenRetryPause);
        failure = TryOpen();
    }
    if (!failure) return;
    std::error_code ec;
    if (!failure->damaged || !std::filesystem::exists(file_, ec) || readOnly_)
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
    int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    for (auto step : {&SqliteStore::QuickCheck, &SqliteStore::ForeignCheck}) {
        if (auto failure = (this->*step)()) {
            Close();
            return failure;
        }
    }
    // A new file holds nothing to lose: it is made in WAL mode at once and without syncs (a torn one
    // is moved aside next time), instead of as a rollback journal first.
    if (!readOnly_ && empty &&
        (rc = sqlite3_exec(db_, "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK)
        return Failed(rc);
    if (auto failure = readOnly_ ? std::nullopt : Shape()) return failure;
    if (auto failure = Prepare()) return failure;
    return LoadEntries();
}

// Our tables, then WAL with NORMAL sync: a committed write survives a crash or a kill of the game.
std::optional<SqliteStore::OpenFailure> SqliteStore::Shape() {
    int rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                          " WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    PrepareKept();  // a store that cannot be written now gets it with its first write
    return std::nullopt;
}

// The table of kept values came later than the stores it is added to.
bool SqliteStore::PrepareKept() {
    if (keep_) return true;
    const char* table = "CREATE TABLE IF NOT EXISTS kept(key TEXT NOT NULL, value TEXT NOT NULL, kept_at TEXT NOT NULL)";
    const char* copy = "INSERT INTO kept(key, value, kept_at) SELECT key, value, ?2 FROM prefs WHERE key = ?1";
    return sqlite3_exec(db_, table, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, copy, -1, SQLITE_PREPARE_PERSISTENT, &keep_, nullptr) == SQLITE_OK;
}

// A database with tables but none of ours belongs to something else.
std::optional<SqliteStore::OpenFailure> SqliteStore::ForeignCheck() {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*), count(*) FILTER (WHERE name = 'prefs') FROM sqlite_schema"
                                     " WHERE type = 'table'", -1, &q, nullptr);
    std::optional<OpenFailure> failure;
    if (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        if (sqlite3_column_int(q, 0) > 0 && sqlite3_column_int(q, 1) == 0)
            failure = OpenFailure{true, "a database without a prefs table, not a preference store"};
    } else {
        failure = OpenFailure{IsDamage(rc), sqlite3_errmsg(db_)};
    }
    sqlite3_finalize(q);
    if (failure) return failure;
    // A prefs table of another shape is not ours either.
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs LIMIT 0", -1, &q, nullptr);
    if (rc == SQLITE_ERROR && std::string(sqlite3_errmsg(db_)).find("no such table") == std::string::npos)
        failure = OpenFailure{true, sqlite3_errmsg(db_)};
    sqlite3_finalize(q);
    return failure;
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
        {&set_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Text& t : statements) {
        if (readOnly_) break;  // a reader writes nothing
        if (int rc = sqlite3_prepare_v3(db_, t.sql, -1, SQLITE_PREPARE_PERSISTENT, t.slot, nullptr);
            rc != SQLITE_OK) {
            // Our own statements only fail to compile over a table of another shape: not our file.
            OpenFailure failure = Failed(rc);
            failure.damaged = failure.damaged || rc == SQLITE_ERROR;
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<SqliteStore::OpenFailure> SqliteStore::LoadEntries() {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &q, nullptr);
    entries_.clear();
    if (rc == SQLITE_OK) {
        Use rows(q);
        while ((rc = rows.Step()) == SQLITE_ROW) entries_.insert_or_assign(rows.Column(0), rows.Column(1));
    }
    sqlite3_finalize(q);
    if (rc == SQLITE_DONE) return std::nullopt;
    OpenFailure failure = Failed(rc);
    failure.damaged = failure.damaged || rc == SQLITE_ERROR;
    return failure;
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
    for (sqlite3_stmt** s : {&set_, &delete_, &keep_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::LogError(std::string_view what) {
    log_("prefs: " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
}

bool SqliteStore::Has(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::optional<std::string> SqliteStore::Get(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    Commit(std::string(key), std::string(value));
    return FlushHeld();
}

bool SqliteStore::Delete(std::string_view key) {
    Commit(std::string(key), std::nullopt);
    return FlushHeld();
}

void SqliteStore::KeepAside(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Held& h = held_[std::string(key)];
    if (h.keptAt) return;
    h.value = it->second;  // unchanged until the write that follows
    h.keptAt = UtcNow();
}

// The newest write of a key replaces a held one; a copy to `kept` asked for earlier still happens.
void SqliteStore::Commit(std::string key, std::optional<std::string> value) {
    if (value) entries_.insert_or_assign(key, *value);
    else if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    held_[std::move(key)].value = std::move(value);
}

void SqliteStore::BeginGroup() {
    ++groupDepth_;
}

std::optional<bool> SqliteStore::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return std::nullopt;
    return FlushHeld();
}

void SqliteStore::Retry() {
    if (held_.empty() || groupDepth_ > 0 || std::chrono::steady_clock::now() - lastTry_ < kRetryPause) return;
    FlushHeld();
}

bool SqliteStore::FlushHeld() {
    if (held_.empty() || groupDepth_ > 0) return true;
    lastTry_ = std::chrono::steady_clock::now();
    if (auto failure = WriteHeld()) {
        if (heldFailure_.empty())
            log_("prefs: a write failed (" + *failure + "); it is held, kept beside the store and tried again");
        heldFailure_ = *failure;
        KeepUnsaved(false);
        return false;
    }
    held_.clear();
    std::error_code ec;
    if (unsavedKept_) std::filesystem::remove(unsavedFile(), ec);
    unsavedKept_ = false;
    if (!heldFailure_.empty()) log_("prefs: the writes held back are stored now");
    heldFailure_.clear();
    return true;
}

// Held writes may belong together (a purchase's coins and its goods): all of them or none.
std::optional<std::string> SqliteStore::WriteHeld() {
    if (readOnly_) return std::string("the store is open for reading only");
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

bool SqliteStore::Write(const std::string& key, const Held& held) {
    if (held.keptAt) {
        if (!PrepareKept()) return false;
        Use keep(keep_);
        if (keep.Text(1, key).Text(2, *held.keptAt).Step() != SQLITE_DONE) return false;
    }
    Use q(held.value ? set_ : delete_);
    q.Text(1, key);
    if (held.value) q.Text(2, *held.value);
    return q.Step() == SQLITE_DONE;
}

bool SqliteStore::DeleteAll() {
    held_.clear();
    entries_.clear();
    Use q(deleteAll_);
    if (q.Step() == SQLITE_DONE) return true;
    LogError("deleting every entry");
    return false;
}

void SqliteStore::Checkpoint() {
    if (readOnly_ || !db_) return;
#ifdef ARROWGUARD_WEB
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        LogError("a checkpoint");
#else
    if (!checkpointer_) checkpointer_ = std::make_unique<WalCheckpointer>(file_, log_);
    checkpointer_->Ask();
#endif
}

void SqliteStore::WaitForCheckpoint() {
    if (checkpointer_) checkpointer_->Wait();
}

std::vector<std::pair<std::string, std::string>> SqliteStore::Entries() const {
    return {entries_.begin(), entries_.end()};
}

// ---- Writes kept beside the store across runs

// Written whole to a new name, then renamed over the old: a kill leaves one or the other.
bool SqliteStore::KeepUnsaved(bool durably) {
    nlohmann::json writes = nlohmann::json::array();
    for (const auto& [key, held] : held_) {
        nlohmann::json w = {{"key", key}, {"value", held.value ? nlohmann::json(*held.value) : nlohmann::json()}};
        if (held.keptAt) w["keptAt"] = *held.keptAt;
        writes.push_back(std::move(w));
    }
    const std::filesystem::path next = WithSuffix(unsavedFile(), ".new");
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"writes", writes}}.dump() << '\n';
        out.flush();
        if (!out) return unsavedKept_ = false;
    }
    if (durably) {
        int fd = ::open(next.c_str(), O_RDONLY | O_CLOEXEC);
        bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced) return unsavedKept_ = false;
    }
    std::error_code ec;
    std::filesystem::rename(next, unsavedFile(), ec);
    return unsavedKept_ = !ec;
}

// Writes an earlier run could not commit go first, so that this run's own writes replace them.
void SqliteStore::TakeUnsaved() {
    std::error_code ec;
    if (!std::filesystem::exists(unsavedFile(), ec)) return;
    std::string fault;
    nlohmann::json j;
    auto text = ReadInputFile(unsavedFile(), kLargestJsonFile, fault);
    if (text && !ParseJson(*text, j) && j.is_object() && j.contains("writes") && j["writes"].is_array()) {
        for (const auto& w : j["writes"]) {
            if (!w.is_object() || !w.contains("key") || !w["key"].is_string() || !w.contains("value") ||
                !(w["value"].is_string() || w["value"].is_null()))
                continue;
            std::string key = w["key"].get<std::string>();
            if (w.contains("keptAt") && w["keptAt"].is_string()) {
                KeepAside(key);
                held_[key].keptAt = w["keptAt"].get<std::string>();
            }
            Commit(key, w["value"].is_string() ? std::optional(w["value"].get<std::string>()) : std::nullopt);
        }
        unsavedKept_ = true;
        std::size_t count = held_.size();
        if (FlushHeld()) log_("prefs: " + Changes(count) + " the last run could not save are stored now");
        return;
    }
    std::filesystem::path aside = WithSuffix(unsavedFile(), ".damaged");
    std::filesystem::rename(unsavedFile(), aside, ec);
    log_("prefs: " + unsavedFile().filename().string() + " cannot be read (" + (text ? "not a list of writes" : fault) +
         "); moved to " + aside.filename().string());
}

SqliteStore::Unsaved SqliteStore::Finish() {
    if (finished_) return *finished_;
    if (!held_.empty() && db_) {
        groupDepth_ = 0;
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);  // exit is no frame: another process may finish first
        FlushHeld();
    }
    Unsaved u;
    u.writes = held_.size();
    u.why = heldFailure_;
    if (u.writes) {
        u.keptBeside = KeepUnsaved(true);
        log_("prefs: " + Changes(u.writes) + " could not be saved (" + u.why + ")" +
             (u.keptBeside ? "; kept in " + unsavedFile().filename().string() + " for the next start"
                           : "; they cannot be kept either"));
    }
    finished_ = u;
    return u;
}

}  // namespace engine
