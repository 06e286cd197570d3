// SPDX-License-Identifier: MIT
#pragma once
// The window, its GL renderer and the sound device need SDL2, its font library and GL, which pull in
// some eighty shared libraries. They are built into a module of their own that is loaded when a
// window opens, so a headless run (tests, the bot, reminders) never loads them.

#include <memory>
#include <string>

namespace engine {

class AudioOutput;
class Engine;
class Mixer;
class Screen;

struct DesktopModule {
    /// The window with its renderer, its context current on the calling thread. Throws
    /// std::runtime_error when no window, no GL context or no shader can be had.
    std::unique_ptr<Screen> (*openWindow)(Engine& engine);
    /// Null with `error` set when there is no sound device.
    std::unique_ptr<AudioOutput> (*openAudio)(Mixer& mixer, std::string& error);
    /// Frees what the module's libraries keep for a thread that is about to end.
    void (*endThread)();
};

/// Whether a window can be opened at all: an X or Wayland display, or a video driver chosen by hand.
bool DisplayAvailable();

/// The module, loaded on first use and kept to the end of the process. Throws std::runtime_error
/// naming the files tried when it cannot be loaded.
const DesktopModule& Desktop();

}  // namespace engine

/// The module's one entry point.
extern "C" const engine::DesktopModule* arrowguard_desktop_module();
