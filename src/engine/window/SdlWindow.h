#pragma once
// The desktop window with its GL context (OpenGL ES 3.0, or desktop GL 3.3 core when ES is refused):
// SDL events become pointer, back-key, resize, pause and quit.

#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/window/PointerFeed.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class Gamepads;

/// Whether a window can be opened at all: an X or Wayland display, or a video driver chosen by hand.
bool DisplayAvailable();

class SdlWindow final : public EngineSystem {
public:
    /// Throws std::runtime_error when no window or no GL context can be had.
    explicit SdlWindow(Engine& engine);
    ~SdlWindow() override;
    void ReadInput() override;
    void ReadWhilePaused() override { ReadInput(); }
    SDL_Window* window() const { return window_; }
    /// Full screen on or off; the choice is kept in the data dir and taken again at the next start.
    void ToggleFullscreen();
    bool fullscreen() const;

    /// True for an OpenGL ES context, false for the desktop GL fallback.
    bool gles() const { return gles_; }
    /// Pixels of the drawable area (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    /// Waits for the vertical blank every display-rate / fps frames where the driver can.
    void PaceTo(int fps);
    void Swap();

private:
    void Handle(const SDL_Event& e);
    bool OpenWithContext(bool gles);
    void CloseWindow();
    void RememberFullscreen(bool full) const;
    bool RememberedFullscreen() const;
    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = true;
    int pacedFps_ = -1;
    int samples_ = 0;
    long long fingerId_ = -1;  // the first finger down is the pointer
    PointerFeed pointer_;
    std::unique_ptr<Gamepads> gamepads_;
};

}  // namespace engine
