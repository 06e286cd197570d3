// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include <fstream>
#include <random>

#include "engine/Setup.h"

namespace fs = std::filesystem;

namespace fuzz {

// Gives the harnesses one scratch folder per process, with the content copy and the saves inside
// it, and starts headless engines on them. The folders come from function statics, so the first
// ContentCopy call also makes the scratch folder. A file overwritten in the copy stays that way
// until RestoreContent or another write replaces it.
const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        std::random_device rd;
        fs::path d = fs::temp_directory_path() / ("arrowguard-fuzz-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const fs::path& ContentCopy() {
    static const fs::path dir = [] {
        fs::path d = ScratchDir() / "content";
        fs::copy(ARROWGUARD_CONTENT_DIR, d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return d;
    }();
    return dir;
}

void RestoreContent(std::string_view name) {
    fs::copy_file(fs::path(ARROWGUARD_CONTENT_DIR) / name, ContentCopy() / name, fs::copy_options::overwrite_existing);
}

std::unique_ptr<engine::Engine> StartEngine(const fs::path& contentDir, const fs::path& settingsFile) {
    engine::EngineOptions o;
    o.headless = true;
    o.seed = 1;
    // Engines started in one process share this folder, so saves can carry over from one input to
    // the next.
    o.dataDir = ScratchDir() / "saves";
    o.contentDir = contentDir;
    o.settingsFile = settingsFile;
    o.logToStderr = false;
    auto e = std::make_unique<engine::Engine>(o);
    engine::InstallSystems(*e);
    return e;
}

}  // namespace fuzz
