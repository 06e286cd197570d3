// SPDX-License-Identifier: MIT
#pragma once
// Compiling GLSL for either context: the sources are written once, the header line is chosen here.

#include <string>

#include "engine/render/GlApi.h"

namespace engine {

/// Links a program from vertex and fragment bodies; throws std::runtime_error with the compiler's log.
GLuint BuildProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody, const char* label);

}  // namespace engine
