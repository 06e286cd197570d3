// SPDX-License-Identifier: MIT
#include "engine/clock/DatesModule.h"

#include <iostream>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ModuleFile.h"
#include "engine/core/SharedLibrary.h"

// Programs that link the module's code in (the fuzzers) have the entry point already; the game
// opens it from a file.
extern "C" const engine::DatesModule* arrowguard_dates_module() __attribute__((weak));

namespace engine {

namespace {

constexpr const char* kModuleFile = "libarrowguard-dates.so";
constexpr const char* kEntryPoint = "arrowguard_dates_module";

// Returns null with the reason in error when the file is not found or its entry point does not
// bind.
const DatesModule* OpenFromFile(std::string& error) {
    std::string tried;
    auto file = FindModuleFile(kModuleFile, tried);
    if (!file) {
        error = "the date module is missing (looked for " + tried + ")";
        return nullptr;
    }
    SharedLibrary module(file->string());
    const DatesModule* (*entry)() = nullptr;
    module.Bind(entry, kEntryPoint);
    if (!entry) error = "the date module " + module.error();
    return entry ? entry() : nullptr;
}

// Dates can be used before an engine exists, so the line then goes to stderr instead of the log.
void Say(const std::string& line) {
    if (Engine::Exists())
        Engine::Current().Log(line);
    else
        std::cerr << line << '\n';
}

}  // namespace

// The first call picks the module and later calls return the same pointer, null included: a failed
// load is reported once and not tried again. Concurrent first callers wait for the one that loads.
const DatesModule* Dates() {
    static std::once_flag once;
    static const DatesModule* module = nullptr;
    std::call_once(once, [] {
        // A weak symbol has a null address when nothing linked in defines it.
        if (arrowguard_dates_module) {
            module = arrowguard_dates_module();
            return;
        }
        std::string error;
        module = OpenFromFile(error);
        if (!module) Say("dates: " + error + "; the culture's own date forms are unavailable: dates are written and read as 2026-12-23");
    });
    return module;
}

}  // namespace engine
