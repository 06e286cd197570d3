// SPDX-License-Identifier: MIT
#pragma once
// The desktop window with its GL context (OpenGL ES 3.0, or desktop GL 3.3 core when ES is refused):
// SDL events become pointer, back-key, resize, pause and quit.

#include <memory>
#include <string>

#include "engine/window/Screen.h"
#include "engine/window/KeyboardStick.h"
#include "engine/window/PointerFeed.h"
#include "engine/window/WindowFit.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class FrameRenderer;
class Gamepads;

class SdlWindow final : public Screen {
public:
    /// Throws std::runtime_error when no window or no GL context can be had.
    explicit SdlWindow(Engine& engine);
    ~SdlWindow() override;
    void ReadInput() override;
    void ReadWhilePaused() override { ReadInput(); }
    SDL_Window* window() const { return window_; }
    void ToggleFullscreen() override;
    bool fullscreen() const override;
    bool gles() const override { return gles_; }
    FrameRenderer& renderer() override { return *renderer_; }
    void TakeContext() override;
    void ReleaseContext() override;
    void DrawableSize(int& width, int& height) const override;
    /// The game's area in drawable pixels, GL's way (x, y from the bottom-left corner).
    void GameViewport(int& x, int& y, int& width, int& height) const;
    void PaceTo(int fps) override;
    void Swap() override;

private:
    void Handle(const SDL_Event& e);
    void SettleIn();
    bool OpenWithContext(bool gles);
    void CloseWindow();
    void FitToFrame();
    void Resized(int width, int height);
    void Steer(int scancode, bool down);
    void RememberFullscreen(bool full) const;
    bool RememberedFullscreen() const;
    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = true;
    int pacedFps_ = -1;
    int samples_ = 0;
    int picturesShown_ = 0;
    bool iconSet_ = false;
    PixelRect area_{0, 0, 540, 960};  // the game's area in window points
    int windowWidth_ = 540;
    long long fingerId_ = -1;  // the first finger down is the pointer
    PointerFeed pointer_;
    KeyboardStick keys_;
    std::unique_ptr<Gamepads> gamepads_;
    std::unique_ptr<FrameRenderer> renderer_;
};

}  // namespace engine
