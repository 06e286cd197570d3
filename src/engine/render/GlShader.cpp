// SPDX-License-Identifier: MIT
#include "engine/render/GlShader.h"

#include <stdexcept>
#include <vector>

#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// Turns a pair of GLSL bodies into a linked program. The header for the context, GLES or desktop,
// goes in front of both bodies, Compile builds each one, and BuildProgram links them. A failed
// compile or link is thrown with the label and the driver's log, so an id that is returned has
// linked.
std::string Header(bool gles) { return gles ? shaders::kGlesHeader : shaders::kGlHeader; }

// The driver's message for a shader or program that failed to compile or link.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint len = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &len);
    // One zeroed char beyond the reported length keeps the text terminated, even when the driver
    // reports 0.
    std::vector<char> log(static_cast<size_t>(len) + 1, '\0');
    getLog(object, len, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const std::string& source, const char* label) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    // The log belongs to the shader object, so it is read before the delete.
    std::string log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader ") + label + ": " + log);
}

}  // namespace

GLuint BuildProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody, const char* label) {
    GLuint vs = Compile(GL_VERTEX_SHADER, Header(gles) + vertexBody, label);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Header(gles) + fragmentBody, label);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only flagged here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    std::string log = InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    throw std::runtime_error(std::string("program ") + label + ": " + log);
}

}  // namespace engine
