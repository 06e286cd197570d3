#pragma once
// The desktop window: SDL events become pointer, back-key, resize, pause and quit.

#include <string>

#include "engine/core/EngineSystem.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

class SdlWindow final : public EngineSystem {
public:
    /// Throws std::runtime_error when no window can be opened.
    explicit SdlWindow(Engine& engine);
    ~SdlWindow() override;
    void ReadInput() override;
    SDL_Window* window() const { return window_; }
    void ToggleFullscreen();

private:
    void Handle(const SDL_Event& e);
    Engine& engine_;
    SDL_Window* window_ = nullptr;
    long long fingerId_ = -1;  // the first finger down is the pointer
};

}  // namespace engine
