// SPDX-License-Identifier: MIT
// The fair floor for a windowed start on this driver: bare_window, plus the game's own five shader
// programs compiled and linked, each drawing one triangle, before the one swap. A software GL
// driver compiles and generates code for every program and pipeline it meets, whoever asks, so
// no game that draws with these programs starts faster than this.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/render/ShaderSources.h"

namespace {

// Opens a window with an OpenGL ES 3.0 context, loads the GL functions through SDL, then builds
// and draws with each program in the engine's shader list before a single swap. The steps depend
// on each other: context attributes come before the window, and the function lookups come after
// the context. Any failure goes through Fail, which makes the process exit with 1, so a run that
// returns 0 has built every program.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr unsigned kColorBufferBit = 0x4000;
constexpr unsigned kVertexShader = 0x8B31, kFragmentShader = 0x8B30;
constexpr unsigned kCompileStatus = 0x8B81, kLinkStatus = 0x8B82;
constexpr unsigned kTriangles = 0x0004;

// The GL entry points used, found through SDL as the window module finds them.
struct Gl {
    // Each signature must match its GL function exactly, since Load casts the address without any
    // check.
    void (*ClearColor)(float, float, float, float);
    void (*Clear)(unsigned);
    unsigned (*CreateShader)(unsigned);
    void (*ShaderSource)(unsigned, int, const char* const*, const int*);
    void (*CompileShader)(unsigned);
    void (*GetShaderiv)(unsigned, unsigned, int*);
    unsigned (*CreateProgram)();
    void (*AttachShader)(unsigned, unsigned);
    void (*LinkProgram)(unsigned);
    void (*GetProgramiv)(unsigned, unsigned, int*);
    void (*UseProgram)(unsigned);
    void (*GenVertexArrays)(int, unsigned*);
    void (*BindVertexArray)(unsigned);
    void (*DrawArrays)(unsigned, int, int);
};

// F is deduced from the member passed in, so each address is cast to that member's own signature.
template <class F>
bool Load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

// Stops at the first name that is not found, leaving the later members null as main initialized
// them. Needs a current context, which SDL_GL_CreateContext provides.
bool LoadGl(Gl& gl) {
    return Load(gl.ClearColor, "glClearColor") && Load(gl.Clear, "glClear") && Load(gl.CreateShader, "glCreateShader") &&
           Load(gl.ShaderSource, "glShaderSource") && Load(gl.CompileShader, "glCompileShader") &&
           Load(gl.GetShaderiv, "glGetShaderiv") && Load(gl.CreateProgram, "glCreateProgram") &&
           Load(gl.AttachShader, "glAttachShader") && Load(gl.LinkProgram, "glLinkProgram") &&
           Load(gl.GetProgramiv, "glGetProgramiv") && Load(gl.UseProgram, "glUseProgram") &&
           Load(gl.GenVertexArrays, "glGenVertexArrays") && Load(gl.BindVertexArray, "glBindVertexArray") &&
           Load(gl.DrawArrays, "glDrawArrays");
}

// SDL reads these while creating the window and context, so setting them later would not affect
// either.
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

// Prints before SDL_Quit because why may point at SDL's own error text. The result is meant to be
// returned from main.
int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "bare_shaders: %s: %s\n", what, why);
    SDL_Quit();
    return 1;
}

// Returns the shader's name, or 0 on failure, a value GL never gives to a real shader.
unsigned Compile(const Gl& gl, unsigned kind, const char* body) {
    const std::string source = std::string(engine::shaders::kGlesHeader) + body;
    // Points into source, which may go once ShaderSource returns, as GL copies the text. The null
    // length array there means the string is read up to its terminator.
    const char* text = source.c_str();
    unsigned s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    int ok = 0;
    // Asking for the status makes the driver finish compiling, so that cost falls within the run.
    gl.GetShaderiv(s, kCompileStatus, &ok);
    return ok ? s : 0;
}

// Compiles and links one program and draws one triangle with it.
bool DrawWith(const Gl& gl, const engine::shaders::Program& p) {
    // Both stages are compiled before either result is tested.
    unsigned vs = Compile(gl, kVertexShader, p.vertex), fs = Compile(gl, kFragmentShader, p.fragment);
    if (!vs || !fs) return false;
    unsigned program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    int ok = 0;
    gl.GetProgramiv(program, kLinkStatus, &ok);
    if (!ok) return false;
    gl.UseProgram(program);
    // No attribute arrays are enabled, so the vertices take constant attribute values; the draw
    // matters for the pipeline work it causes, not for its picture.
    gl.DrawArrays(kTriangles, 0, 3);
    return true;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start the video system", SDL_GetError());
    SetContextAttributes();
    SDL_Window* window = SDL_CreateWindow("Arrowguard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail("cannot open the window", SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return Fail("cannot create the OpenGL ES 3.0 context", SDL_GetError());
    Gl gl{};
    if (!LoadGl(gl)) return Fail("missing GL functions", SDL_GetError());
    SDL_Event event;
    // Empties the queue of events raised by opening the window.
    while (SDL_PollEvent(&event)) {
    }
    unsigned vao = 0;
    // One vertex array object, left empty, serves every draw below.
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.ClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    gl.Clear(kColorBufferBit);
    for (const auto& program : engine::shaders::kPrograms)
        if (!DrawWith(gl, program)) return Fail("a program did not build", program.name);
    SDL_GL_SwapWindow(window);
    // The context goes before the window it was created for.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
