// SPDX-License-Identifier: MIT
#include "engine/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StderrToLog.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/GameIcon.h"
#include "engine/window/WindowFit.h"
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
constexpr int kFrameGuess = 48;  // a title bar and frame, until the desktop tells its own
constexpr int kIconAfterPictures = 2;
constexpr int kPadsAfterPictures = 3;

// The offscreen driver's display is a made-up mode with no player in front of it: nothing to fit.
PixelRect UsableArea(SDL_Window* window) {
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") return {};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(std::max(0, display), &r) != 0) return {};
    return {r.x, r.y, r.w, r.h};
}

// The desktop matches a window to its entry by the X11 class or the Wayland app id, which SDL 2
// takes from SDL_VIDEO_X11_WMCLASS and SDL_VIDEO_WAYLAND_WMCLASS when the video system starts.
// OpeningScreen sets those before this thread starts: no thread but the first changes the environment.
void NameWindowClass() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Arrowguard");
}

// The pixels are drawn already: the thread that draws drew them while it waited for the window.
void SetIcon(SDL_Window* window) {
    const std::vector<unsigned char>& pixels = WindowIcon();
    // SDL_PIXELFORMAT_RGBA32 is RGBA in byte order on every machine; SDL only reads them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels.data()), kWindowIconSize,
                                                           kWindowIconSize, 32, kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

SdlWindow::SdlWindow(Engine& engine) : engine_(engine) {
    StderrToLog quiet(engine.logPath());  // driver chatter while the window and context open
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    NameWindowClass();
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
    PixelRect fit = FitWindow(engine_.screenWidth(), engine_.screenHeight(), UsableArea(nullptr), kFrameGuess);
    window_ = SDL_CreateWindow("Arrowguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fit.width, fit.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    FitToFrame();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        CloseWindow();
        return false;
    }
    if (std::string missing = LoadGl(SDL_GL_GetProcAddress); !missing.empty()) {
        SDL_SetError("the GL driver lacks %s", missing.c_str());
        CloseWindow();
        return false;
    }
    gles_ = gles;
    return true;
}

// Once the desktop tells the size of its frame, the window is fitted to the room that is really left.
void SdlWindow::FitToFrame() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || top + bottom == 0) return;
    PixelRect usable = UsableArea(window_);
    usable.width -= left + right;
    PixelRect fit = FitWindow(engine_.screenWidth(), engine_.screenHeight(), usable, top + bottom);
    SDL_SetWindowSize(window_, fit.width, fit.height);
    SDL_SetWindowPosition(window_, fit.x + left, fit.y - bottom);
}

void SdlWindow::TakeContext() {
    SDL_GL_MakeCurrent(window_, context_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Resized(w, h);
}

void SdlWindow::Resized(int width, int height) {
    windowWidth_ = std::max(1, width);
    area_ = GameArea(width, height);
    engine_.SetScreenSize(area_.width, area_.height);
}

void SdlWindow::GameViewport(int& x, int& y, int& width, int& height) const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float k = static_cast<float>(dw) / static_cast<float>(windowWidth_);
    x = static_cast<int>(std::lround(static_cast<float>(area_.x) * k));
    y = 0;
    width = std::min(dw - x, static_cast<int>(std::lround(static_cast<float>(area_.width) * k)));
    height = dh;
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

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
    ++picturesShown_;
}

// Neither the icon nor the pads are needed for the first picture, and each costs a few
// milliseconds: they follow it, a frame apart, after the frame that builds the remaining shader
// programs. A pad plugged in already arrives as an "added" event once they open.
void SdlWindow::SettleIn() {
    if (picturesShown_ >= kIconAfterPictures && !iconSet_) {
        iconSet_ = true;
        SetIcon(window_);
    }
    if (picturesShown_ >= kPadsAfterPictures && !gamepads_) gamepads_ = std::make_unique<Gamepads>();
}

bool SdlWindow::fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

void SdlWindow::ToggleFullscreen() {
    bool full = !fullscreen();
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RememberFullscreen(full);
}

void SdlWindow::RememberFullscreen(bool full) const {
    std::ofstream out(engine_.configDir() / kWindowFile, std::ios::trunc);
    out << nlohmann::json{{"fullscreen", full}}.dump() << '\n';
    if (!out) engine_.Log(std::string(kWindowFile) + " not written: full screen is not remembered");
}

// A missing or damaged file means a window, as at the first start; it is not worth stopping for.
bool SdlWindow::RememberedFullscreen() const {
    std::string fault;
    auto text = ReadInputFile(engine_.configDir() / kWindowFile, kLargestJsonFile, fault);
    nlohmann::json j;
    if (!text || ParseJson(*text, j) || !j.is_object()) return false;
    auto full = j.find("fullscreen");
    return full != j.end() && full->is_boolean() && full->get<bool>();
}

// The arrow keys and W, A, S, D where they sit on the keyboard (Z, Q, S, D on a French one).
void SdlWindow::Steer(int scancode, bool down) {
    std::optional<KeyboardStick::Key> key;
    switch (scancode) {
        case SDL_SCANCODE_UP: case SDL_SCANCODE_W: key = KeyboardStick::Key::Up; break;
        case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: key = KeyboardStick::Key::Down; break;
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: key = KeyboardStick::Key::Left; break;
        case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: key = KeyboardStick::Key::Right; break;
        default: return;
    }
    if (keys_.Set(*key, down)) engine_.input().SetStick(keys_.value());
}

void SdlWindow::ReadInput() {
    SettleIn();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Going full screen may resize the window without a size event reaching this loop.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != windowWidth_ || h != area_.height) Resized(w, h);
    pointer_.Feed(engine_.input());
}

void SdlWindow::Handle(const SDL_Event& e) {
    InputState& in = engine_.input();
    const float h = static_cast<float>(area_.height);
    const float w = static_cast<float>(area_.width);
    // Window points to the game area's screen points. Dragged past the area's edge, the pointer
    // stays on it: a replay holds only screen points.
    auto mouse = [&](float x, float y) {
        return Vector2(std::clamp(x - static_cast<float>(area_.x), 0.0f, w), std::clamp(h - y, 0.0f, h));
    };
    auto inArea = [&](float x) { return x >= static_cast<float>(area_.x) && x <= static_cast<float>(area_.x) + w; };
    auto finger = [&](float x, float y) { return mouse(x * static_cast<float>(windowWidth_), y * h); };
    if (gamepads_ && gamepads_->Handle(e, in)) return;
    switch (e.type) {
        case SDL_QUIT: engine_.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(e.window.data1, e.window.data2);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetPaused(false);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) Steer(e.key.keysym.scancode, true);
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) in.Back();
            // P is the controller's Start: pause and resume.
            if (e.key.keysym.sym == SDLK_p && !e.key.repeat) in.PadPress(PadButton::Start);
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                ToggleFullscreen();
            break;
        case SDL_KEYUP:
            Steer(e.key.keysym.scancode, false);
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.BackRelease();
            if (e.key.keysym.sym == SDLK_p) in.PadRelease(PadButton::Start);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press on a bar beside the game area is no press in the game.
            if (e.button.button == SDL_BUTTON_LEFT && inArea(static_cast<float>(e.button.x)))
                pointer_.Press(mouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer_.Release(mouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION: pointer_.Move(mouse(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))); break;
        case SDL_FINGERDOWN:
            if (fingerId_ < 0 && inArea(e.tfinger.x * static_cast<float>(windowWidth_))) {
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
