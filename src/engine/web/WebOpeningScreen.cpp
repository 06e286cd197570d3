// SPDX-License-Identifier: MIT
// The window on the web: the page's canvas, opened at once on the page's only thread (the browser
// has the GL driver loaded already, so there is nothing to overlap it with).
#include "engine/window/OpeningScreen.h"
#include "engine/window/SdlWindow.h"

namespace engine {

OpeningScreen::OpeningScreen(Engine& engine) : engine_(engine) {}

OpeningScreen::~OpeningScreen() = default;

void OpeningScreen::AllowOpening() { screen_ = std::make_unique<SdlWindow>(engine_); }

Screen& OpeningScreen::Opened() const {
    if (!taken_) {
        taken_ = true;
        screen_->TakeContext();
    }
    return *screen_;
}

}  // namespace engine
