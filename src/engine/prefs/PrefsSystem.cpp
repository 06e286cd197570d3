#include "engine/prefs/PrefsSystem.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/prefs/DeviceId.h"
#include "engine/prefs/SqliteStore.h"
#include "platform/crypto.h"
#include "platform/data.h"

namespace engine {
namespace {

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

PrefsSystem::PrefsSystem(Engine& engine, PrefsOptions options)
    : protection_(ReadProtection(engine.settings())) {
    auto idFiles = options.machineIdFiles.empty() ? MachineIdFiles() : options.machineIdFiles;
    deviceIdentifier_ =
        options.deviceIdentifier ? *options.deviceIdentifier : DeviceIdentifier(idFiles, engine.dataDir());
    auto file = options.file.empty() ? engine.dataDir() / "prefs.sqlite" : options.file;
    store_ = std::make_unique<SqliteStore>(file, [&engine](std::string_view line) { engine.Log(line); });
}

PrefsSystem::~PrefsSystem() = default;

const std::filesystem::path& PrefsSystem::file() const {
    return store_->file();
}

bool PrefsSystem::HasKey(std::string_view key) {
    return store_->Has(key);
}

std::optional<std::string> PrefsSystem::GetString(std::string_view key) {
    return store_->Get(key);
}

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

void PrefsSystem::EndGroup() {
    if (auto committed = store_->EndGroup()) TraceLine("prefsGroup").Bool("committed", *committed);
}

void PrefsSystem::Save() {
    store_->Checkpoint();
}

std::vector<std::pair<std::string, std::string>> PrefsSystem::Entries() {
    return store_->Entries();
}

namespace {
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
