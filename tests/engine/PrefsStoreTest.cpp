// SPDX-License-Identifier: MIT
// The SQLite preference store: bound parameters, WAL, committed writes, damaged files, kills, and the
// device identifier.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "engine/Setup.h"
#include "engine/prefs/DeviceId.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/prefs/SqliteStore.h"
#include "game/profile/ProtectedPrefs.h"
#include "support/FaultyVfs.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Checks the saved preferences from three sides: through Prefs() in a running engine, through a
// SqliteStore opened directly, and from outside, by raw file bytes or a second SQLite connection
// that shows what has reached the files. Damage is done by writing prefs.sqlite before the engine
// starts. Failing reads, full disks and stuck syncs come from a FaultyVfs, which is created before
// the store it disturbs and so also outlives it. Temporary directories are declared ahead of the
// engines that use them, so files are removed after the engine has closed. One test forks a writer
// and kills it to see which writes survive.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// function returns and an engine started next reads the full bytes.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A second, independent connection: what another process would see in the file right now.
std::vector<std::string> Query(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Read-only, so looking never creates or changes the file. A file that cannot be opened gives
    // no rows, the same as an empty table, so an empty result alone does not prove that the table
    // exists.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i)
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                // SQLite takes a plain function pointer, which rules out captures; the vector
                // travels through the void pointer instead. Columns are joined by a bar, so key a
                // with value 1 becomes "a|1".
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    // Stands outside the condition because SQLite usually hands out a handle even when opening
    // fails, and that one must be closed as well.
    sqlite3_close(db);
    return rows;
}

class TempDir {
public:
    TempDir() : path(test::MakeTempDir("prefs")) {}
    ~TempDir() {
        // The overload with an error code does not throw for a failed removal, which matters
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST(PrefsStoreTest, KeysAndValuesAreDataNeverSql) {
    test::Harness h;
    // Pasted into a statement, this key would end its string after the x and drop the table. The
    // checks for the key x and for two entries below would show either effect.
    const std::string tricky = "x'); DROP TABLE prefs; --";
    const std::string text = "quote \" apostrophe ' semicolon ; percent % \xE2\x82\xAC";
    Prefs().SetString(tricky, text, "tricky");
    // These look like SQLite parameter markers and must come back as the plain text they are.
    Prefs().SetString("?1", "?2", "params");
    EXPECT_EQ(Prefs().GetString(tricky), text);
    EXPECT_EQ(Prefs().GetString("?1"), "?2");
    EXPECT_FALSE(Prefs().HasKey("x"));
    EXPECT_FALSE(Prefs().GetString("x"));
    EXPECT_EQ(Prefs().Entries().size(), 2u);
    Prefs().DeleteKey(tricky, "tricky");
    EXPECT_FALSE(Prefs().HasKey(tricky));
    EXPECT_TRUE(Prefs().HasKey("?1"));
}

TEST(PrefsStoreTest, EveryWriteIsCommittedInTheWalJournalBeforeTheCallReturns) {
    test::Harness h;
    const fs::path file = h.dataDir() / "prefs.sqlite";
    Prefs().SetString("a", "1", "a");
    // The engine still has the store open here, so the second connection sees what was committed
    // and not what closing would have written.
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(Query(file, "SELECT key, value FROM prefs"), std::vector<std::string>{"a|1"});
    Prefs().SetString("a", "2", "a");
    // Deleting a key that is not there must leave the other entries alone.
    Prefs().DeleteKey("missing", "missing");
    EXPECT_EQ(Query(file, "SELECT key, value FROM prefs"), std::vector<std::string>{"a|2"});
    Prefs().DeleteAll();
    EXPECT_TRUE(Query(file, "SELECT key FROM prefs").empty());
    Prefs().Save();
}

// ---- Damaged files

std::string SomeDatabase(const fs::path& dir, int entries) {
    {
        // The inner block closes the engine before the file is read. Closing the last connection
        // copies the journal into the main file, so the returned bytes hold all the entries.
        test::Harness h({.dataDir = dir, .traceToFile = false});
        for (int i = 0; i < entries; ++i)
            Prefs().SetString("key" + std::to_string(i), std::string(200, 'v'), "k");
    }
    return ReadFile(dir / "prefs.sqlite");
}

// Makes the bytes of one damaged file. It may build a real database in the scratch directory,
// which is kept apart from the directory under test so that no side files end up there.
struct Damage {
    const char* name;
    std::function<std::string(const fs::path& scratch)> bytes;
};

// googletest finds this by argument type and prints the case's name; without it the struct would
// be dumped as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedFileTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneLogLineAndTheGameStartsEmpty) {
    TempDir scratch, dir;
    const std::string damaged = GetParam().bytes(scratch.path);
    WriteFile(dir.path / "prefs.sqlite", damaged);
    test::Harness h({.dataDir = dir.path});
    int lines = 0;
    // Each match adds 1, so a message logged twice fails the test just as a missing one does.
    for (auto& line : h.engine().recentLog())
        lines += line.find("prefs.sqlite is damaged") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(h.LogContains("moved to prefs.sqlite.damaged-1"));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
    EXPECT_TRUE(ReadFile(dir.path / "prefs.sqlite.damaged-1") == damaged);  // untouched
    EXPECT_TRUE(Prefs().Entries().empty());
    // The fresh store has to take writes as well, not merely open.
    ProtectedPrefs::SetInt("activityplay", 3);
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(Damage{"Text",
                             [](const fs::path&) {
                                 return std::string("these are not the bytes of a database\n");
                             }},
                      Damage{"HeaderThenGarbage",
                             [](const fs::path&) {
                                 // The 15 characters and the zero byte form SQLite's complete
                                 // 16-byte file signature, so the file passes for a database until
                                 // the rest of the header is read.
                                 return std::string("SQLite format 3") + '\0' + std::string(4000, '\x5a');
                             }},
                      Damage{"Truncated",
                             [](const fs::path& d) {
                                 // 200 values of 200 bytes are 40,000 bytes and fill many pages.
                                 // Half of the file keeps a valid header that speaks of more pages
                                 // than are left.
                                 std::string db = SomeDatabase(d, 200);
                                 return db.substr(0, db.size() / 2);
                             }},
                      Damage{"OverwrittenPages",
                             [](const fs::path& d) {
                                 std::string db = SomeDatabase(d, 200);
                                 // Starts at 4096, SQLite's default page size, so the first page
                                 // with the header stays whole and the damage begins in the pages
                                 // after it.
                                 for (size_t i = 4096; i < db.size(); i += 4096)
                                     db.replace(i, 64, std::string(64, '\x77'));
                                 return db;
                             }},
                      Damage{"AnotherTableShape",
                             [](const fs::path& d) {
                                 sqlite3* db = nullptr;
                                 sqlite3_open((d / "other.sqlite").c_str(), &db);
                                 // A sound database whose prefs table has the wrong columns:
                                 // SQLite opens it without complaint, so the store has to look at
                                 // the table's shape itself.
                                 sqlite3_exec(db, "CREATE TABLE prefs(a INTEGER, b INTEGER, c INTEGER)",
                                              nullptr, nullptr, nullptr);
                                 sqlite3_close(db);
                                 return ReadFile(d / "other.sqlite");
                             }},
                      Damage{"AnotherProgramsDatabase",  // kept as it is: no table added, no WAL
                             [](const fs::path& d) {
                                 sqlite3* db = nullptr;
                                 sqlite3_open((d / "notes.sqlite").c_str(), &db);
                                 // Also a sound database, but without a prefs table. The byte
                                 // comparison in the test shows that the store did not create its
                                 // own table in it first.
                                 sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x')",
                                              nullptr, nullptr, nullptr);
                                 sqlite3_close(db);
                                 return ReadFile(d / "notes.sqlite");
                             }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PrefsStoreTest, ASecondDamagedFileIsMovedBesideTheFirst) {
    TempDir dir;
    for (int run = 1; run <= 2; ++run) {
        // The first run left a working store under this name; it is overwritten, so the second
        // start meets damage with damaged-1 already taken.
        WriteFile(dir.path / "prefs.sqlite", "garbage " + std::to_string(run));
        test::Harness h({.dataDir = dir.path});
        EXPECT_TRUE(h.LogContains("moved to prefs.sqlite.damaged-" + std::to_string(run)));
    }
    // The different texts show that the first file was not overwritten by the second.
    EXPECT_EQ(ReadFile(dir.path / "prefs.sqlite.damaged-1"), "garbage 1");
    EXPECT_EQ(ReadFile(dir.path / "prefs.sqlite.damaged-2"), "garbage 2");
}

TEST(PrefsStoreTest, AHealthyFileIsKeptAcrossRunsWithoutALogLine) {
    TempDir dir;
    SomeDatabase(dir.path, 3);
    test::Harness h({.dataDir = dir.path});
    EXPECT_EQ(Prefs().Entries().size(), 3u);
    EXPECT_FALSE(h.LogContains("prefs"));
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite.damaged-1"));
}

// ---- Failures that say nothing about the saved entries

struct Fault {
    const char* name;
    // Runs once a healthy database is in place and before the store opens it. It may change the
    // files, the VFS or both.
    std::function<void(const fs::path& dir, test::FaultyVfs& vfs)> apply;
};

// Gives googletest the case's name to print, as for Damage.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class OpenFaultTest : public ::testing::TestWithParam<Fault> {};

// A full disk or a journal that cannot be opened stops the start with one line and keeps the file.
TEST_P(OpenFaultTest, LeavesAnIntactFileAloneAndStops) {
    TempDir dir;
    SomeDatabase(dir.path, 3);
    std::string intact;
    std::vector<std::string> log;
    {
        test::FaultyVfs vfs;
        GetParam().apply(dir.path, vfs);
        // Read after the fault is applied, since the disk-full case changes the file itself while
        // preparing it. It is read through a stream, so the VFS faults do not touch it.
        intact = ReadFile(dir.path / "prefs.sqlite");
        try {
            engine::SqliteStore store(dir.path / "prefs.sqlite", [&](std::string_view l) { log.emplace_back(l); });
            // Reached if the constructor did not throw. Starting empty here would hide entries
            // that are still good.
            ADD_FAILURE() << "opened";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("prefs.sqlite: cannot open the preference store (left as it is)"),
                      std::string::npos)
                << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite.damaged-1"));
    EXPECT_TRUE(ReadFile(dir.path / "prefs.sqlite") == intact);
    std::error_code ec;
    // Needed for the case that put a directory at the journal's path; the VFS faults ended with
    // their block. The database was closed in good order before, so no entry is lost with this
    // path.
    fs::remove_all(dir.path / "prefs.sqlite-wal", ec);  // the fault goes away
    engine::SqliteStore store(dir.path / "prefs.sqlite", [](std::string_view) {});
    EXPECT_EQ(store.Entries().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Fault, OpenFaultTest,
    ::testing::Values(Fault{"WalIsADirectory",
                            [](const fs::path& dir, test::FaultyVfs&) {
                                // A directory cannot be opened as a journal, while the main file
                                // beside it is perfectly readable.
                                fs::create_directory(dir / "prefs.sqlite-wal");
                            }},
                      Fault{"WalCannotBeOpened",
                            [](const fs::path&, test::FaultyVfs& vfs) { vfs.openFaultSuffix = "-wal"; }},
                      Fault{"ReadsFail",
                            [](const fs::path&, test::FaultyVfs& vfs) { vfs.readFault = SQLITE_IOERR_READ; }},
                      Fault{"DiskFullWhileTurningOnTheJournal",
                            [](const fs::path& dir, test::FaultyVfs& vfs) {
                                vfs.writeFault = 0;
                                sqlite3* db = nullptr;
                                sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
                                // Takes the file out of WAL mode so that the store has to write to
                                // it in order to switch back. The fault is set afterwards, or this
                                // preparation would itself fail.
                                sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
                                sqlite3_close(db);
                                vfs.writeFault = SQLITE_FULL;
                            }}),
    [](const auto& param) { return std::string(param.param.name); });

// A write on a full disk is held, read back, and stored as soon as the disk has room again.
TEST(PrefsStoreTest, AWriteOnAFullDiskIsHeldAndStoredOnceThereIsRoom) {
    TempDir dir;
    test::FaultyVfs vfs;
    std::vector<std::string> log;
    {
        // Opened inside a block so that the end of the block tests what the destructor does with
        // writes still held.
        engine::SqliteStore store(dir.path / "prefs.sqlite", [&](std::string_view l) { log.emplace_back(l); });
        ASSERT_TRUE(store.Set("kept", "1"));
        vfs.writeFault = SQLITE_FULL;
        // False means not on disk yet, not lost: the value is kept in memory and reads answer with
        // it.
        EXPECT_FALSE(store.Set("coins", "120"));
        EXPECT_FALSE(store.Set("coins", "130"));
        EXPECT_FALSE(store.Delete("kept"));
        EXPECT_GT(vfs.failedWrites, 0);
        EXPECT_EQ(store.Get("coins"), "130");
        EXPECT_FALSE(store.Has("kept"));
        // Held writes are kept by key: 130 replaced 120 for coins, and the deletion of kept is the
        // second one.
        EXPECT_EQ(store.HeldWrites(), 2u);
        // Three writes failed but one line is logged, so a disk that stays full does not flood the
        // log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("database or disk is full"), std::string::npos) << log[0];
        vfs.writeFault = 0;
        // The first write that succeeds takes the held ones with it, which is why coins is stored
        // and kept is gone in the query below.
        EXPECT_TRUE(store.Set("outfit", "3"));
        EXPECT_EQ(store.HeldWrites(), 0u);
        EXPECT_EQ(log.size(), 2u);
        EXPECT_EQ(Query(dir.path / "prefs.sqlite", "SELECT key, value FROM prefs"),
                  (std::vector<std::string>{"coins|130", "outfit|3"}));
        vfs.writeFault = SQLITE_FULL;
        store.Set("coins", "140");
        // No write follows once there is room, so the stored 140 can only come from closing the
        // store.
        vfs.writeFault = 0;
    }  // closing tries the held writes once more
    EXPECT_EQ(Query(dir.path / "prefs.sqlite", "SELECT value FROM prefs WHERE key = 'coins'"),
              std::vector<std::string>{"140"});
}

// Another program holds the store (BEGIN EXCLUSIVE) for the whole run: no write waits for it, reads
// see the game's changes, the player's banner has its count, and exit keeps them for the next start.
TEST(PrefsStoreTest, WhileAnotherProgramHoldsTheStoreNoWriteWaitsAndTheNextStartWritesWhatWasHeld) {
    TempDir dir;
    // No fault is set. The VFS is here to count sleeps, since SQLite waits for a lock by sleeping
    // through its VFS.
    test::FaultyVfs vfs;
    const fs::path file = dir.path / "prefs.sqlite";
    {
        test::Harness h({.dataDir = dir.path});
        Prefs().SetString("level", "3", "level");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // In WAL mode an exclusive transaction blocks other writers while readers carry on. The
        // inserted row is rolled back later and must never show up in the results.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('theirs', '1')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        Prefs().SetString("coins", "120", "coins");
        Prefs().SetString("coins", "130", "coins");
        // The condition is never true, so the frames run for the full 1.5 seconds with the lock in
        // place.
        h.StepUntilReal([] { return false; }, 1.5f);  // the frames try the held writes again
        EXPECT_EQ(vfs.sleeps, 0);
        // Two writes to the same key count as one change, the latest.
        EXPECT_EQ(Prefs().UnsavedChanges(), 1u);
        EXPECT_EQ(Prefs().GetString("coins"), "130");
        EXPECT_EQ(engine::FinishSaving(h.engine()),
                  "1 change to the save could not be written (database is locked); kept in " +
                      (dir.path / "prefs.sqlite.unsaved").string() + ", written at the next start");
        // The lock is released after FinishSaving has put the change into the side file, so the
        // next start finds the store free.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_TRUE(Query(file, "SELECT value FROM prefs WHERE key = 'coins'").empty());
    ASSERT_TRUE(fs::exists(dir.path / "prefs.sqlite.unsaved"));
    test::Harness next({.dataDir = dir.path});
    EXPECT_TRUE(next.LogContains("1 change the last run could not save are stored now"));
    // The held value was merged with what the store already had, and the other program's row is
    // absent.
    EXPECT_EQ(Query(file, "SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins|130", "level|3"}));
    // The side file goes once its changes are stored; left behind, it could put old values over
    // newer ones at a later start.
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite.unsaved"));
    EXPECT_EQ(engine::FinishSaving(next.engine()), "");
}

// A save copies the journal into the main file, which syncs the disk; on a busy disk a sync may
// take many frames. The save only asks for it: the call returns while the sync still waits, the
// game's next write is committed meanwhile, and the main file holds the saved entry once it is done.
// No write of the game waits for a sync either.
TEST(PrefsStoreTest, ASaveDoesNotWaitForTheDiskAndTheMainFileStillGetsTheEntries) {
    TempDir dir, copy;
    test::FaultyVfs vfs;
    test::Harness h({.dataDir = dir.path});
    Prefs().SetString("level", "3", "level");
    vfs.holdSyncs = true;
    Prefs().Save();
    // Waits until the copy really hangs in a sync, so the write that follows overlaps with it and
    // does not merely run before it.
    EXPECT_TRUE(h.StepUntilReal([&] { return vfs.syncsWaiting > 0; }, 4.0f));  // the copy, stuck on the disk
    Prefs().SetString("coins", "130", "coins");
    EXPECT_EQ(Prefs().UnsavedChanges(), 0u);
    vfs.holdSyncs = false;
    h.WaitForSave();
    EXPECT_EQ(vfs.syncsHeldTooLong, 0);
    // Without the journal beside it the copy shows just what has reached the main file. Only level
    // is checked there, because coins was written after the copy had begun.
    fs::copy_file(dir.path / "prefs.sqlite", copy.path / "prefs.sqlite");  // the main file alone
    EXPECT_EQ(Query(copy.path / "prefs.sqlite", "SELECT value FROM prefs WHERE key = 'level'"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(Prefs().GetString("coins"), "130");
    // Once all of the journal is in the main file, the next write starts it again; nor does that
    // write wait for the disk.
    Prefs().Save();
    h.WaitForSave();
    // The hold is lifted on this same thread after the write returns, so a sync inside SetString
    // would have nobody to release it and would count as held too long.
    vfs.holdSyncs = true;
    Prefs().SetString("level", "4", "level");
    vfs.holdSyncs = false;
    EXPECT_EQ(vfs.syncsHeldTooLong, 0);
    EXPECT_EQ(Prefs().UnsavedChanges(), 0u);
}

// A kill leaves a journal behind; when its header is damaged SQLite drops all of it. What was
// checkpointed before stays, and the dropped journal is kept beside the store.
TEST(PrefsStoreTest, AJournalSQLiteWouldDropIsKeptAsideAndCostsOnlyTheWritesSinceTheCheckpoint) {
    TempDir dir, killed, healthy;
    {
        test::Harness h({.dataDir = dir.path});
        Prefs().SetString("level", "3", "level");
        Prefs().Save();
        // Divides the entries: level is in the main file from here on, while coins, written next,
        // exists in the journal alone.
        h.WaitForSave();
        Prefs().SetString("coins", "130", "coins");
        // What a kill -9 leaves: the main file and the journal as they are now.
        for (const fs::path& to : {killed.path, healthy.path})
            for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) fs::copy_file(dir.path / name, to / name);
    }
    std::string wal = ReadFile(killed.path / "prefs.sqlite-wal");
    // A WAL file begins with a 32-byte header; anything beyond it is written pages, so the journal
    // does hold something to lose.
    ASSERT_GT(wal.size(), 32u);
    // The header's checksum covers this byte and no longer matches, which makes SQLite treat the
    // whole journal as empty.
    wal[12] ^= 0x40;  // a flipped bit of the header's checkpoint sequence
    WriteFile(killed.path / "prefs.sqlite-wal", wal);
    {
        // The control: the same two files without the flipped bit give back coins, so the loss
        // below comes from the damage and not from the way they were copied.
        test::Harness h({.dataDir = healthy.path});
        EXPECT_FALSE(h.LogContains("cannot be replayed"));
        EXPECT_EQ(Prefs().GetString("coins"), "130");
    }
    test::Harness h({.dataDir = killed.path});
    EXPECT_TRUE(h.LogContains("prefs: prefs.sqlite-wal cannot be replayed (its header does not check), so the "
                              "changes since the last checkpoint are lost; a copy is kept as "
                              "prefs.sqlite-wal.damaged-1"));
    // The kept copy includes the flipped bit, so it was taken before SQLite could reset the
    // journal.
    EXPECT_EQ(ReadFile(killed.path / "prefs.sqlite-wal.damaged-1"), wal);
    EXPECT_EQ(Prefs().GetString("level"), "3");
    EXPECT_FALSE(Prefs().HasKey("coins"));
}

// The coins of a purchase and what they bought: both on disk, or neither.
TEST(PrefsStoreTest, AGroupOfWritesReachesTheFileWholeAtItsEndOrIsHeldWhole) {
    TempDir dir;
    test::FaultyVfs vfs;
    const fs::path file = dir.path / "prefs.sqlite";
    auto onDisk = [&] { return Query(file, "SELECT key, value FROM prefs ORDER BY key"); };
    engine::SqliteStore store(file, [](std::string_view) {});
    ASSERT_TRUE(store.Set("coins", "100"));
    store.BeginGroup();
    EXPECT_TRUE(store.Set("coins", "70"));
    // Groups nest. Ending the inner one writes nothing and returns no result, because the outer
    // one still decides when the writes reach the file.
    store.BeginGroup();
    EXPECT_TRUE(store.Set("owned3", "1"));
    EXPECT_EQ(store.EndGroup(), std::nullopt);
    // Reads see the group; the file (what a crash would leave) does not.
    EXPECT_EQ(store.Get("coins"), "70");
    EXPECT_TRUE(store.Has("owned3"));
    EXPECT_EQ(onDisk(), std::vector<std::string>{"coins|100"});
    // Ending the outermost group commits everything at once and reports whether that reached the
    // disk.
    EXPECT_EQ(store.EndGroup(), true);
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"coins|70", "owned3|1"}));
    // With no group open, ending one does nothing and again has no result.
    EXPECT_EQ(store.EndGroup(), std::nullopt);

    store.BeginGroup();
    store.Set("coins", "40");
    store.Set("owned4", "1");
    // Set after the writes of the group, so the failure strikes at its end. Both writes are then
    // held together, and the file keeps the old coins and lacks owned4.
    vfs.writeFault = SQLITE_FULL;
    EXPECT_EQ(store.EndGroup(), false);
    EXPECT_EQ(store.HeldWrites(), 2u);
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"coins|70", "owned3|1"}));
    vfs.writeFault = 0;
    // An unrelated write brings the held group along, so coins 40 and owned4 appear together.
    EXPECT_TRUE(store.Set("mute", "1"));
    EXPECT_EQ(onDisk(), (std::vector<std::string>{"coins|40", "mute|1", "owned3|1", "owned4|1"}));
}

// ---- A kill in the middle of a stream of writes

// The child writes until it is killed and reports each write after it returned.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int ackFd) {
    // A bare engine with just the preference system, so nothing but writing goes on in the child.
    engine::EngineOptions options;
    options.dataDir = dir;
    options.logToStderr = false;
    engine::Engine e(options);
    e.AddSystem(std::make_unique<engine::PrefsSystem>(e));
    for (int i = 0;; ++i) {
        ProtectedPrefs::SetInt("k" + std::to_string(i), i);
        ProtectedPrefs::SetInt("last", i);
        // The number goes out after both writes returned, so an acknowledged i promises k0 to ki
        // on disk and last at i or more. _exit skips the cleanup inherited from the parent, and
        // its status marks a child that ended by itself.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

TEST(PrefsStoreTest, AKilledWriterLosesNoWriteThatReturned) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // Does not return, so the child never runs on into the parent's half of the test.
        WriteUntilKilled(dir.path, fds[1]);
    }
    // The parent must drop its copy of the writing end: with it open, the pipe would never report
    // its end after the child's death and the second read loop would hang.
    close(fds[1]);
    int acked = -1, value = 0;
    while (acked < 400 && read(fds[0], &value, sizeof value) == sizeof value) acked = value;
    // SIGKILL leaves the child no chance to flush or close. It ends the process and not the
    // system, so this covers a crash of the program, not a power cut.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;  // acks still in the pipe
    close(fds[0]);
    // Makes sure that the child died from the signal while writing and had not stopped earlier on
    // its own.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acked, 400);

    test::Harness h({.dataDir = dir.path});
    EXPECT_FALSE(h.LogContains("damaged"));
    // May be larger than acked: the child can be killed after a write is stored but before its
    // number is sent.
    EXPECT_GE(ProtectedPrefs::GetInt("last", -1), acked);
    for (int i = 0; i <= acked; ++i) ASSERT_EQ(ProtectedPrefs::GetInt("k" + std::to_string(i), -1), i) << i;
    EXPECT_EQ(Query(dir.path / "prefs.sqlite", "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// ---- Device identifier

TEST(PrefsStoreTest, DeviceIdentifierIsTheMachinesOwnOrOneKeptInTheDataDir) {
    TempDir dir;
    WriteFile(dir.path / "machine-id", "0123456789abcdef0123456789abcdef\n");
    WriteFile(dir.path / "empty-id", "\n");
    const fs::path missing = dir.path / "no-such-file";
    // The candidates are tried in order. The missing file is passed over and the next one supplies
    // the identifier, without its newline.
    EXPECT_EQ(engine::DeviceIdentifier({missing, dir.path / "machine-id"}, dir.path),
              "0123456789abcdef0123456789abcdef");
    // A machine with its own identifier gets no copy in the data directory.
    EXPECT_FALSE(fs::exists(dir.path / "device-id"));

    // A file with just a newline counts as having no identifier, so one of 32 hex digits is made
    // up and kept.
    std::string made = engine::DeviceIdentifier({missing, dir.path / "empty-id"}, dir.path);
    EXPECT_TRUE(std::regex_match(made, std::regex("[0-9a-f]{32}"))) << made;
    EXPECT_EQ(engine::DeviceIdentifier({missing}, dir.path), made);  // kept: the same in the next run
    TempDir other;
    // A second data directory gets a different one, so the identifier is not derived from the
    // machine alone.
    EXPECT_NE(engine::DeviceIdentifier({missing}, other.path), made);
}

}  // namespace
