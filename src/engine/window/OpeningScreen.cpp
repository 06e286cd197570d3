// SPDX-License-Identifier: MIT
#include "engine/window/OpeningScreen.h"

#include <malloc.h>

#include <cstdlib>

#include "engine/window/DesktopModule.h"
#include "engine/window/GameIcon.h"

namespace engine {
namespace {

// Everything the window's opening needs in the environment is set here, on the starting thread,
// before the window's and the sound's threads start: glibc's setenv may move the environment while
// another thread's getenv walks it, and that thread then crashes (the sound starter reading
// SDL_AUDIODRIVER did, while the window's thread named its class). The game starts no other program
// that would inherit these.
void PrepareEnvironment() {
    // The window's class is the desktop entry's id, so the desktop matches the window to its entry;
    // a player's own choice stays.
    setenv("SDL_VIDEO_X11_WMCLASS", ARROWGUARD_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ARROWGUARD_APP_ID, 0);
    // The game takes no typed text, so Xlib's table of compose sequences goes unused; yet opening the
    // window's input method reads the locale's, half a megabyte a character at a time, each read
    // locked in a process with threads: some ten milliseconds of the window's opening. The table is
    // left empty unless the player chose a file.
    if (!std::getenv("XCOMPOSEFILE")) setenv("XCOMPOSEFILE", "/dev/null", 0);
}

}  // namespace

OpeningScreen::OpeningScreen(Engine& engine) : engine_(engine) {
    PrepareEnvironment();
    thread_ = std::thread([this] { Run(); });
}

OpeningScreen::~OpeningScreen() {
    Release(false);  // never allowed: the start stopped before a window was to show
    if (thread_.joinable()) thread_.join();
    if (screen_ && !taken_) screen_->TakeContext();  // its renderer frees GL objects on this thread
}

void OpeningScreen::AllowOpening() { Release(true); }

void OpeningScreen::Release(bool open) {
    {
        std::lock_guard lock(mutex_);
        if (decided_) return;
        decided_ = true;
        allowed_ = open;
    }
    decision_.notify_one();
}

bool OpeningScreen::WaitForDecision() {
    std::unique_lock lock(mutex_);
    decision_.wait(lock, [this] { return decided_; });
    return allowed_;
}

void OpeningScreen::Run() {
    const DesktopModule* desktop = nullptr;
    try {
        // The module loads while the starting thread checks the settings; nothing shows before they pass.
        desktop = &Desktop();
        if (WaitForDecision()) {
            screen_ = desktop->openWindow(engine_);
            screen_->ReleaseContext();
        }
    } catch (...) {
        error_ = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        handedOver_ = true;
    }
    handOver_.notify_one();
    // The first frame goes on meanwhile. The GL driver freed much of what loading and compiling
    // took; this thread's heap ends here, so it goes back to the system rather than lingering.
    malloc_trim(0);
    if (desktop) desktop->endThread();
}

Screen& OpeningScreen::Opened() const {
    if (!waited_) {
        // This thread would only wait: it draws the window's icon meanwhile, for the frame that sets it.
        WindowIcon();
        std::unique_lock lock(mutex_);
        handOver_.wait(lock, [this] { return handedOver_; });
        waited_ = true;
    }
    if (error_) std::rethrow_exception(error_);
    if (!taken_) {
        taken_ = true;
        screen_->TakeContext();
    }
    return *screen_;
}

}  // namespace engine
