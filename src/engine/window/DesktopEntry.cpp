// SPDX-License-Identifier: MIT
// The desktop module's entry point: the SDL window, the GL renderer and the SDL sound device.
#include <SDL.h>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/window/DesktopModule.h"
#include "engine/window/SdlWindow.h"

namespace {

std::unique_ptr<engine::Screen> OpenWindow(engine::Engine& engine) { return std::make_unique<engine::SdlWindow>(engine); }

std::unique_ptr<engine::AudioOutput> OpenAudio(engine::Mixer& mixer, std::string& error) {
    return engine::SdlAudioDevice::Open(mixer, error);
}

// SDL keeps per-thread state (its error text) that it frees only for threads it made itself.
void EndThread() { SDL_TLSCleanup(); }

constexpr engine::DesktopModule kModule{OpenWindow, OpenAudio, EndThread};

}  // namespace

extern "C" const engine::DesktopModule* arrowguard_desktop_module() { return &kModule; }
