#include "engine/window/SdlWindow.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

SdlWindow::SdlWindow(Engine& engine) : engine_(engine) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Arrowguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine.screenWidth(),
                               engine.screenHeight(), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
}

SdlWindow::~SdlWindow() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::ReadInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlWindow::Handle(const SDL_Event& e) {
    InputState& in = engine_.input();
    const float h = static_cast<float>(engine_.screenHeight());
    const float w = static_cast<float>(engine_.screenWidth());
    auto mouse = [&](int x, int y) { return Vector2(static_cast<float>(x), h - static_cast<float>(y)); };
    switch (e.type) {
        case SDL_QUIT: engine_.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine_.SetScreenSize(e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetPaused(false);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.Back();
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                ToggleFullscreen();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) in.Press(mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) in.Release(mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION: in.Move(mouse(e.motion.x, e.motion.y)); break;
        case SDL_FINGERDOWN:
            if (fingerId_ < 0) {
                fingerId_ = e.tfinger.fingerId;
                in.Press({e.tfinger.x * w, h - e.tfinger.y * h});
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == fingerId_) in.Move({e.tfinger.x * w, h - e.tfinger.y * h});
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == fingerId_) {
                fingerId_ = -1;
                in.Release({e.tfinger.x * w, h - e.tfinger.y * h});
            }
            break;
        default: break;
    }
}

}  // namespace engine
