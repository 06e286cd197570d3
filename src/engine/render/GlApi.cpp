// SPDX-License-Identifier: MIT
#include "engine/render/GlApi.h"

#include <cstring>
#include <type_traits>

namespace engine {

#ifdef __EMSCRIPTEN__
// Nothing to look up here, so the empty answer reports success.
std::string LoadGl(GlLookup) { return {}; }
#else
// Defines the pointers the header declares extern, from the same list. They are null until LoadGl
// fills them, so no GL call may come before it.
#define ARROWGUARD_GL_DEFINE(name, type) type name = nullptr;
ARROWGUARD_GL_FUNCTIONS(ARROWGUARD_GL_DEFINE)
#undef ARROWGUARD_GL_DEFINE

std::string LoadGl(GlLookup lookup) {
    std::string missing;
    auto take = [&](auto& function, const char* name) {
        // decltype gives a reference to the pointer here, and the cast needs the plain pointer
        // type.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(lookup(name));
        // Only 4.1 has it: GlCanReleaseCompiler says when it may be called.
        if (!function && std::strcmp(name, "glReleaseShaderCompiler") != 0)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
// One name supplies both the variable and the string looked up, so the two cannot drift apart.
#define ARROWGUARD_GL_TAKE(name, type) take(name, #name);
    ARROWGUARD_GL_FUNCTIONS(ARROWGUARD_GL_TAKE)
#undef ARROWGUARD_GL_TAKE
    return missing;
}
#endif

namespace {

// Calls through the loaded pointers, so it needs LoadGl done and a context current.
bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace

bool GlCanReleaseCompiler(bool gles) {
    if (gles) return true;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // A 3.3 or 4.0 context gets as far as the extension scan; 4.1 and later skip it.
    return major > 4 || (major == 4 && minor >= 1) || HasExtension("GL_ARB_ES2_compatibility");
}

}  // namespace engine
