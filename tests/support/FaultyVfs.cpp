// SPDX-License-Identifier: MIT
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <new>
#include <thread>

namespace test {
namespace {

// Puts a layer between SQLite and its default file system, which forwards calls and injects the
// faults asked for. Open places the real file's storage behind a File and installs kMethods, so
// later calls on that file pass through the functions here and on through Real. These callbacks
// find the settings and counters through g_faults, which the constructor sets and the destructor
// clears. One instance can therefore serve at a time, and databases opened through it must be
// closed before it goes.
FaultyVfs* g_faults = nullptr;
sqlite3_vfs* g_real = nullptr;

// SQLite hands the callbacks a sqlite3_file pointer that is cast back to File, so base must stay
// the first member.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    if (g_faults->readFault) return g_faults->readFault;
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
}
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    // The count goes up first, so a killAtWrite of 3 ends the process on the third write with
    // nothing of that write passed on. Counting starts at 1, so 0 does not match.
    if (++g_faults->writes == g_faults->killAtWrite) raise(SIGKILL);
    if (g_faults->writeFault) {
        ++g_faults->failedWrites;
        return g_faults->writeFault;
    }
    return Real(f)->pMethods->xWrite(Real(f), in, n, at);
}
// Polls every millisecond and returns soon after the flag is cleared. If the flag still holds
// after 5 seconds the wait is counted as too long, and Sync then goes ahead with the real sync
// anyway.
void HoldSync() {
    ++g_faults->syncsWaiting;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_faults->holdSyncs && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_faults->holdSyncs) ++g_faults->syncsHeldTooLong;
    --g_faults->syncsWaiting;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (g_faults->holdSyncs) HoldSync();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every read goes through Read.
const sqlite3_io_methods kMethods = {2,        Close,      Read,   Write,      Truncate, Sync,
                                     FileSize, Lock,       Unlock, CheckReservedLock, FileControl,
                                     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                     ShmUnmap, nullptr,    nullptr};

bool EndsWith(const char* name, const std::string& suffix) {
    // SQLite passes a null name for temporary files. An empty suffix must match nothing, since the
    // comparison below would otherwise accept every name.
    if (!name || suffix.empty()) return false;
    std::size_t n = std::strlen(name);
    // For "game.db-journal" and "-journal" the lengths are 15 and 8, so the comparison starts at
    // offset 7.
    return n >= suffix.size() && std::strcmp(name + n - suffix.size(), suffix.c_str()) == 0;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open if the methods are set, so they stay null until the
    // real open has succeeded.
    file->base.pMethods = nullptr;
    if (EndsWith(name, g_faults->openFaultSuffix)) return SQLITE_CANTOPEN;
    // The real file's state lies directly after the File, in the extra space that szOsFile
    // reserves.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    ++g_faults->sleeps;
    return g_real->xSleep(g_real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}

}  // namespace

// The default file system must be looked up before this one is registered as the default. In the
// other order g_real would be this layer and its calls would forward to themselves.
FaultyVfs::FaultyVfs() : vfs_(new sqlite3_vfs{}) {
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    g_faults = this;
    vfs_->iVersion = 1;
    // SQLite allocates this many bytes per open file. If File took 16 and the real layer 120, each
    // would get 136.
    vfs_->szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    vfs_->mxPathname = g_real->mxPathname;
    vfs_->zName = "arrowguard-faulty";
    vfs_->xOpen = Open;
    vfs_->xDelete = Delete;
    vfs_->xAccess = Access;
    vfs_->xFullPathname = FullPathname;
    vfs_->xRandomness = Randomness;
    vfs_->xSleep = Sleep;
    vfs_->xCurrentTime = CurrentTime;
    vfs_->xGetLastError = GetLastError;
    sqlite3_vfs_register(vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    // SQLite's list holds the pointer itself, so it is unregistered before the memory is freed.
    sqlite3_vfs_unregister(vfs_);
    delete vfs_;
    g_faults = nullptr;
}

}  // namespace test
