// SPDX-License-Identifier: MIT
#include "engine/core/ModuleFile.h"

#include <vector>

#include "engine/core/BinaryPlaces.h"

namespace engine {

// Finds a module file by testing the paths BinaryPlaces gives in their order, or the bare name
// when it gives none.
std::optional<std::filesystem::path> FindModuleFile(const std::string& file, std::string& tried) {
    std::vector<std::filesystem::path> places =
        BinaryPlaces(file, std::filesystem::path(ARROWGUARD_INSTALLED_MODULE) / file);
    if (places.empty()) places.emplace_back(file);
    tried.clear();
    for (const auto& place : places) {
        // With an error code, a failed lookup counts as absent instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(place, ec)) return place;
        tried += (tried.empty() ? "" : ", ") + place.string();
    }
    return std::nullopt;
}

}  // namespace engine
