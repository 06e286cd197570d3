// SPDX-License-Identifier: MIT
#include "engine/prefs/PrefsSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/prefs/DeviceId.h"
#include "engine/prefs/SqliteStore.h"
#include "platform/crypto.h"
#include "platform/data.h"

namespace engine {
namespace {

// Connects the running game to its saved preferences. Start-up checks the protection settings,
// locks the data dir, settles the device identifier and only then opens the store, so a failure in
// an earlier step leaves the database untouched. Afterwards calls pass straight to the store, and
// changes leave a trace line with their outcome. A set or deletion of one key that fails stays
// held there and is tried again from RunCallbacks and FinishSaving. The free functions at the end
// reach the system through the current engine.
constexpr std::size_t kSecretLength = 19;

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ReadSecret(const DataNode& node) {
    std::string secret = node.AsString();
    if (secret.size() != kSecretLength)
        node.Fail("must be 19 characters, has " + std::to_string(secret.size()));
    for (char c : secret)
        if (!IsAsciiAlnum(c)) node.Fail("must hold ASCII letters and digits only");
    return secret;
}

Crypto::DesBlock ReadBlock(const DataNode& node) {
    std::string hex = node.AsString();
    if (hex.size() != 16)
        node.Fail("must be 16 hexadecimal digits, has " + std::to_string(hex.size()) + " characters");
    Crypto::DesBlock block{};
    for (std::size_t i = 0; i < 16; ++i) {
        int v = HexValue(hex[i]);
        if (v < 0) node.Fail("must be 16 hexadecimal digits");
        // Two digits fill one byte, high half first: "a5" gives 10, then 10 << 4 | 5 = 165.
        block[i / 2] = static_cast<std::uint8_t>(block[i / 2] << 4 | v);
    }
    return block;
}

}  // namespace

PrefsProtection ReadProtection(const DataNode& settings) {
    const DataNode prefs = settings["prefs"];
    PrefsProtection p;
    p.secret = ReadSecret(prefs["secret"]);
    p.desKey = ReadBlock(prefs["desKey"]);
    if (!Crypto::IsUsableDesKey(p.desKey)) prefs["desKey"].Fail("a weak or semi-weak DES key");
    p.desIv = ReadBlock(prefs["desIv"]);
    p.ownedMarker = prefs.IntIn("ownedMarker", 10000, 99999);
    return p;
}

// One game per data dir: an exclusive flock on the folder itself, released by the kernel when the
// process ends however it ends.
class PrefsSystem::DirLock {
public:
    explicit DirLock(const std::filesystem::path& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~DirLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;
    /// False when another process holds it.
    bool Take() { return fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

private:
    int fd_;
};

// The initialiser list only opens the folder and checks the settings; the lock is tried in the
// body, so bad settings are reported even while another game runs.
PrefsSystem::PrefsSystem(Engine& engine, PrefsOptions options)
    : lock_(std::make_unique<DirLock>(engine.dataDir())), protection_(ReadProtection(engine.settings())) {
    if (!lock_->Take()) {
        if (!options.readBesideAGame)
            throw DataError(engine.dataDir().string() + ": another game is running with this data dir");
        readOnly_ = true;
    }
    auto idFiles = options.machineIdFiles.empty() ? MachineIdFiles() : options.machineIdFiles;
    deviceIdentifier_ =
        options.deviceIdentifier ? *options.deviceIdentifier : DeviceIdentifier(idFiles, engine.dataDir());
    auto file = options.file.empty() ? engine.dataDir() / "prefs.sqlite" : options.file;
    // The callback holds the engine by reference, so the engine must outlive the store, which
    // still logs while it closes.
    store_ = std::make_unique<SqliteStore>(file, [&engine](std::string_view line) { engine.Log(line); }, readOnly_);
}

// Members are destroyed in reverse order of declaration: the store makes its last writes and
// closes before lock_ lets another process in.
PrefsSystem::~PrefsSystem() = default;

std::size_t PrefsSystem::UnsavedChanges() const {
    return store_->HeldWrites();
}

// Call it before the write that replaces the value: the store only marks the key here and copies
// the old row in the same transaction as that write. An absent key is ignored.
void PrefsSystem::KeepAside(std::string_view key, std::string_view traceName) {
    store_->KeepAside(key);
    TraceLine("prefsKeepAside").Str("key", traceName);
}

void PrefsSystem::RunCallbacks() {
    store_->Retry();
}

// Finish tries the held writes once more, even with a group still open, and remembers the outcome,
// so a second call returns the same line.
std::string PrefsSystem::FinishSaving() {
    SqliteStore::Unsaved u = store_->Finish();
    if (u.writes == 0) return {};
    std::string changes = std::to_string(u.writes) + (u.writes == 1 ? " change" : " changes");
    if (!u.keptBeside) return changes + " to the save could not be written (" + u.why + ") and are lost";
    return changes + " to the save could not be written (" + u.why + "); kept in " +
           store_->unsavedFile().string() + ", written at the next start";
}

const std::filesystem::path& PrefsSystem::file() const {
    return store_->file();
}

bool PrefsSystem::HasKey(std::string_view key) {
    return store_->Has(key);
}

std::optional<std::string> PrefsSystem::GetString(std::string_view key) {
    return store_->Get(key);
}

// Inside a group the store answers true without writing, so the outcome on disk is told by the
// prefsGroup line instead.
void PrefsSystem::SetString(std::string_view key, std::string_view value, std::string_view traceName) {
    bool committed = store_->Set(key, value);
    TraceLine("prefsSet").Str("key", traceName).Bool("committed", committed);
}

void PrefsSystem::DeleteKey(std::string_view key, std::string_view traceName) {
    bool committed = store_->Delete(key);
    TraceLine("prefsDelete").Str("key", traceName).Bool("committed", committed);
}

void PrefsSystem::DeleteAll() {
    bool committed = store_->DeleteAll();
    TraceLine("prefsDeleteAll").Bool("committed", committed);
}

void PrefsSystem::BeginGroup() {
    store_->BeginGroup();
}

// Only the outermost end yields a result: going from depth 2 to 1 traces nothing, from 1 to 0
// writes the held changes together.
void PrefsSystem::EndGroup() {
    if (auto committed = store_->EndGroup()) TraceLine("prefsGroup").Bool("committed", *committed);
}

void PrefsSystem::Save() {
    store_->Checkpoint();
}

void PrefsSystem::WaitForSave() {
    store_->WaitForCheckpoint();
}

std::vector<std::pair<std::string, std::string>> PrefsSystem::Entries() {
    return store_->Entries();
}

namespace {
// The callers need a reference, so there is nothing to return when the system is missing; the log
// line comes before the abort to name the cause.
PrefsSystem& System() {
    auto* system = Engine::Current().GetSystem<PrefsSystem>();
    if (!system) {
        Engine::Current().Log("prefs: the preference store is used but was never installed");
        std::abort();
    }
    return *system;
}
}  // namespace

}  // namespace engine

PreferenceStore& Prefs() {
    return engine::System();
}

namespace SystemInfo {
const std::string& DeviceUniqueIdentifier() {
    return engine::System().deviceIdentifier();
}
}  // namespace SystemInfo
