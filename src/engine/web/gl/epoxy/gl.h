// SPDX-License-Identifier: MIT
#pragma once
// The renderer's GL header on the web: WebGL 2 is OpenGL ES 3.0, linked directly, with no
// function loader; the desktop's GL version questions get the answers for ES.
#include <GLES3/gl3.h>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char* /*name*/) { return false; }
