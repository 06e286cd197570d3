// SPDX-License-Identifier: MIT
#pragma once
// The device's unique identifier: the machine's own identifier when it has one, otherwise a random
// identifier made once and kept in the data dir.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Where a Linux machine keeps its identifier.
std::vector<std::filesystem::path> MachineIdFiles();

/// The first non-empty line of `machineIdFiles`; else the identifier in `<dataDir>/device-id`,
/// made there when missing. Throws DataError when that file can be neither read nor written.
std::string DeviceIdentifier(const std::vector<std::filesystem::path>& machineIdFiles,
                             const std::filesystem::path& dataDir);

}  // namespace engine
