// SPDX-License-Identifier: MIT
#pragma once
// The camera's matrices and the scene's look for one drawn frame.

#include "engine/render/RenderSettingsState.h"
#include "platform/math.h"

namespace engine {

struct FrameView {
    Matrix4 view{1.0f};
    Matrix4 proj{1.0f};
    Matrix4 viewProj{1.0f};
    Vector3 cameraPosition{0.0f};
    int width = 1;   // drawable pixels
    int height = 1;
    float pixelRatio = 1.0f;  // drawable pixels per screen point
    bool hasCamera = false;
    RenderSettingsState look;
};

}  // namespace engine
