// SPDX-License-Identifier: MIT
#pragma once
// The scene-wide look set through RenderSettings: owned by the render system, handed to the
// renderer with each frame's view, kept until changed.

#include "platform/math.h"

namespace engine {

struct RenderSettingsState {
    Color skyTop{0.45f, 0.72f, 0.98f, 1.0f};
    Color skyHorizon{0.86f, 0.94f, 1.0f, 1.0f};
    Color ambient{0.52f, 0.55f, 0.62f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

}  // namespace engine
