// SPDX-License-Identifier: MIT
#include "engine/window/DesktopModule.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/core/ModuleFile.h"
#include "engine/core/SharedLibrary.h"

// Programs that link the module's code in (the tests) have the entry point already; the game
// loads it from a file.
extern "C" const engine::DesktopModule* arrowguard_desktop_module() __attribute__((weak));

namespace engine {

namespace {

constexpr const char* kModuleFile = "libarrowguard-desktop.so";
constexpr const char* kEntryPoint = "arrowguard_desktop_module";

bool Set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

const DesktopModule* LoadFromFile() {
    std::string tried;
    auto file = FindModuleFile(kModuleFile, tried);
    if (!file) throw std::runtime_error("the window module is missing (looked for " + tried + ")");
    // Kept loaded: its threads and the window's driver outlive any point where it could go.
    SharedLibrary module(file->string());
    const DesktopModule* (*entry)() = nullptr;
    module.Bind(entry, kEntryPoint);
    if (!entry) throw std::runtime_error("the window module " + module.error());
    return entry();
}

}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

const DesktopModule& Desktop() {
    static std::once_flag once;
    static const DesktopModule* module = nullptr;
    std::call_once(once, [] { module = arrowguard_desktop_module ? arrowguard_desktop_module() : LoadFromFile(); });
    return *module;
}

}  // namespace engine
