// SPDX-License-Identifier: MIT
#pragma once
// What the harnesses share: a scratch folder per fuzzing process, a copy of the shipped content to
// replace one file in, and a headless engine the way the game starts one.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"

namespace fuzz {

/// A folder of this process's own, made on first use and kept for the whole run.
const std::filesystem::path& ScratchDir();

/// Writes `bytes` to `file`, replacing what was there.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

/// A copy of the shipped content folder under the scratch folder, made on first use.
const std::filesystem::path& ContentCopy();

/// Puts the shipped file `name` back into the content copy.
void RestoreContent(std::string_view name);

/// A headless engine with every system the game installs, its saves in the scratch folder.
/// Throws DataError exactly as the game's start does.
std::unique_ptr<engine::Engine> StartEngine(const std::filesystem::path& contentDir = {},
                                            const std::filesystem::path& settingsFile = {});

/// Inputs longer than this are skipped: every parser is bounded by its caller long before.
inline constexpr size_t kMaxInput = 1 << 20;

}  // namespace fuzz
