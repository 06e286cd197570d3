// SPDX-License-Identifier: MIT
#include "engine/window/OpeningScreen.h"

#include <malloc.h>

#include "engine/window/DesktopModule.h"

namespace engine {

OpeningScreen::OpeningScreen(Engine& engine) {
    thread_ = std::thread([this, &engine] { Open(engine); });
}

OpeningScreen::~OpeningScreen() {
    if (thread_.joinable()) thread_.join();
    if (screen_ && !taken_) screen_->TakeContext();  // its renderer frees GL objects on this thread
}

void OpeningScreen::Open(Engine& engine) {
    const DesktopModule* desktop = nullptr;
    try {
        desktop = &Desktop();
        screen_ = desktop->openWindow(engine);
        screen_->ReleaseContext();
        // The GL driver freed much of what loading and compiling took; this thread's heap ends
        // here, so it goes back to the system rather than lingering into the first frames.
        malloc_trim(0);
    } catch (...) {
        error_ = std::current_exception();
    }
    if (desktop) desktop->endThread();
}

Screen& OpeningScreen::Opened() const {
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(error_);
    if (!taken_) {
        taken_ = true;
        screen_->TakeContext();
    }
    return *screen_;
}

}  // namespace engine
