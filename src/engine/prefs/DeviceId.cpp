// SPDX-License-Identifier: MIT
#include "engine/prefs/DeviceId.h"

#include <fstream>
#include <random>

#include "platform/data.h"

namespace engine {
namespace {

// Looks for an identifier file by file, then falls back to one it generates and stores. A file
// that cannot be opened and one whose first line is blank both read as empty, so the search moves
// on without an error.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    auto end = line.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

std::string RandomIdentifier() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device rd;
    std::string id;
    // The low four bits of each draw pick one of 16 digits.
    for (int i = 0; i < 32; ++i) id += kDigits[rd() & 0x0f];
    return id;
}

}  // namespace

std::vector<std::filesystem::path> MachineIdFiles() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

std::string DeviceIdentifier(const std::vector<std::filesystem::path>& machineIdFiles,
                             const std::filesystem::path& dataDir) {
    for (const auto& file : machineIdFiles)
        if (std::string id = FirstLine(file); !id.empty()) return id;
    const auto kept = dataDir / "device-id";
    if (std::string id = FirstLine(kept); !id.empty()) return id;
    std::string id = RandomIdentifier();
    std::ofstream out(kept, std::ios::trunc);
    out << id << '\n';
    // Flushing brings a failed open or write to light before an identifier that was not kept is
    // returned.
    if (!out.flush()) throw DataError(kept.string() + ": cannot keep the device identifier");
    return id;
}

}  // namespace engine
