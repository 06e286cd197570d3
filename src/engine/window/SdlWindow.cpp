#include "engine/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StderrToLog.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/Gamepads.h"

namespace engine {

namespace {
// Edge smoothing costs the software renderer about as much as the whole frame, so it is off
// unless the settings ask for it ("render": {"msaa": 4}).
int Multisampling(const DataNode& settings) {
    if (!settings.Has("render")) return 0;
    DataNode render = settings["render"];
    if (!render.Has("msaa")) return 0;
    int samples = render.IntIn("msaa", 0, 8);
    return samples == 1 ? 0 : samples;
}
constexpr const char* kWindowFile = "window.json";
}  // namespace

SdlWindow::SdlWindow(Engine& engine) : engine_(engine) {
    StderrToLog quiet(engine.logPath());  // driver chatter while the window and context open
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    samples_ = Multisampling(engine.settings());
    bool open = OpenWithContext(true) || OpenWithContext(false);
    if (!open && samples_ > 0) {
        samples_ = 0;  // no multisampled format: go on with plain edges
        open = OpenWithContext(true) || OpenWithContext(false);
    }
    if (!open) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window with OpenGL ES 3.0 or OpenGL 3.3: " + why);
    }
    try {
        renderer_ = std::make_unique<GlRenderer>(*this);
    } catch (...) {
        CloseWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    gamepads_ = std::make_unique<Gamepads>();
    if (RememberedFullscreen()) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    engine.Log(std::string("video: ") + SDL_GetCurrentVideoDriver() + (gles_ ? ", OpenGL ES 3.0" : ", OpenGL 3.3 core"));
}

SdlWindow::~SdlWindow() {
    gamepads_.reset();
    renderer_.reset();  // its GL objects go with the context still there
    CloseWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// GL attributes pick the window's pixel format, so each attempt opens its own window.
bool SdlWindow::OpenWithContext(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (samples_ > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples_);
    }
    window_ = SDL_CreateWindow("Arrowguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine_.screenWidth(),
                               engine_.screenHeight(), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        CloseWindow();
        return false;
    }
    gles_ = gles;
    return true;
}

void SdlWindow::TakeContext() {
    SDL_GL_MakeCurrent(window_, context_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    engine_.SetScreenSize(w, h);
}

void SdlWindow::ReleaseContext() { SDL_GL_MakeCurrent(window_, nullptr); }

void SdlWindow::CloseWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlWindow::PaceTo(int fps) {
    if (fps == pacedFps_) return;
    pacedFps_ = fps;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    int rate = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) ? mode.refresh_rate : 0;
    int interval = (rate > 0 && fps > 0) ? std::max(1, (rate + fps / 2) / fps) : 1;
    // Drivers without vsync refuse; the main loop's own pacing then holds the rate.
    if (SDL_GL_SetSwapInterval(interval) != 0) SDL_GL_SetSwapInterval(0);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void SdlWindow::ToggleFullscreen() {
    bool full = !fullscreen();
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RememberFullscreen(full);
}

void SdlWindow::RememberFullscreen(bool full) const {
    std::ofstream out(engine_.dataDir() / kWindowFile, std::ios::trunc);
    out << nlohmann::json{{"fullscreen", full}}.dump() << '\n';
    if (!out) engine_.Log(std::string(kWindowFile) + " not written: full screen is not remembered");
}

// A missing or damaged file means a window, as at the first start; it is not worth stopping for.
bool SdlWindow::RememberedFullscreen() const {
    std::string fault;
    auto text = ReadInputFile(engine_.dataDir() / kWindowFile, kLargestJsonFile, fault);
    nlohmann::json j;
    if (!text || ParseJson(*text, j) || !j.is_object()) return false;
    auto full = j.find("fullscreen");
    return full != j.end() && full->is_boolean() && full->get<bool>();
}

void SdlWindow::ReadInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    pointer_.Feed(engine_.input());
}

void SdlWindow::Handle(const SDL_Event& e) {
    InputState& in = engine_.input();
    const float h = static_cast<float>(engine_.screenHeight());
    const float w = static_cast<float>(engine_.screenWidth());
    // Dragged past the window's edge, the pointer stays on it: a replay holds only screen points.
    auto mouse = [&](int x, int y) {
        return Vector2(std::clamp(static_cast<float>(x), 0.0f, w), std::clamp(h - static_cast<float>(y), 0.0f, h));
    };
    auto finger = [&](float x, float y) { return Vector2(std::clamp(x, 0.0f, 1.0f) * w, h - std::clamp(y, 0.0f, 1.0f) * h); };
    if (gamepads_ && gamepads_->Handle(e, in)) return;
    switch (e.type) {
        case SDL_QUIT: engine_.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine_.SetScreenSize(e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetPaused(false);
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) in.Back();
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                ToggleFullscreen();
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.BackRelease();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) pointer_.Press(mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointer_.Release(mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION: pointer_.Move(mouse(e.motion.x, e.motion.y)); break;
        case SDL_FINGERDOWN:
            if (fingerId_ < 0) {
                fingerId_ = e.tfinger.fingerId;
                pointer_.Press(finger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == fingerId_) pointer_.Move(finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == fingerId_) {
                fingerId_ = -1;
                pointer_.Release(finger(e.tfinger.x, e.tfinger.y));
            }
            break;
        default: break;
    }
}

}  // namespace engine
