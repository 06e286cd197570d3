// SPDX-License-Identifier: MIT
#pragma once
// The one place where game vectors become Recast/Detour float triples and back. Both use metres
// with y up, so this is a copy; keeping it here means a change of convention touches this file only.

#include "platform/math.h"

namespace engine {

struct DetourPoint {
    float v[3];
    const float* data() const { return v; }
    float* data() { return v; }
};

inline DetourPoint ToDetour(Vector3 p) { return DetourPoint{{p.x, p.y, p.z}}; }
inline Vector3 FromDetour(const float* v) { return Vector3(v[0], v[1], v[2]); }

}  // namespace engine
