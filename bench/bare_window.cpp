// SPDX-License-Identifier: MIT
// The floor for the game's start-up: SDL2 opens the game's window with the same OpenGL ES 3.0
// context, clears it, swaps once and exits. The game's `--frames 1` is measured against it.
#include <SDL.h>

#include <cstdio>

namespace {

// Opens a window, creates an OpenGL ES 3.0 context, clears to one colour, swaps once and shuts
// down. Only two GL functions are needed, so they are looked up by hand through SDL once the
// context exists. Every failure leaves through Fail with exit code 1.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr unsigned kColorBufferBit = 0x4000;

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);

// Must run before SDL_CreateWindow, because the window's pixel format is chosen from these values.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// SDL_GetError is read before SDL_Quit, while the message still belongs to the failed call.
int Fail(const char* what) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start the video system");
    SetContextAttributes();
    SDL_Window* window = SDL_CreateWindow("Arrowguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail("cannot open the window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("cannot create the OpenGL ES 3.0 context");
    // Looked up after the context is made current, as addresses may depend on it.
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    if (!clearColor || !clear) return Fail("no glClear");
    SDL_Event event;
    // Drains the events that opening the window queued, without acting on them.
    while (SDL_PollEvent(&event)) {
    }
    clearColor(0.2f, 0.3f, 0.4f, 1.0f);
    clear(kColorBufferBit);
    SDL_GL_SwapWindow(window);
    // Teardown runs in reverse order of creation.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
