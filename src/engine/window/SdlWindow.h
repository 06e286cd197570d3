#pragma once
// The desktop window with its GL context (OpenGL ES 3.0, or desktop GL 3.3 core when ES is refused):
// SDL events become pointer, back-key, resize, pause and quit.

#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/window/PointerFeed.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

class SdlWindow final : public EngineSystem {
public:
    /// Throws std::runtime_error when no window or no GL context can be had.
    explicit SdlWindow(Engine& engine);
    ~SdlWindow() override;
    void ReadInput() override;
    SDL_Window* window() const { return window_; }
    void ToggleFullscreen();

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
    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = true;
    int pacedFps_ = -1;
    int samples_ = 0;
    long long fingerId_ = -1;  // the first finger down is the pointer
    PointerFeed pointer_;
};

}  // namespace engine
