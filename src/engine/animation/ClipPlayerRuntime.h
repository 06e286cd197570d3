// SPDX-License-Identifier: MIT
#pragma once
// The live side of an Animation player: the bound parts of the playing clip.

#include "engine/animation/Pose.h"

namespace engine {

class ClipPlayerRuntime {
public:
    PoseBinding pose;
    const ClipDef* clip = nullptr;  // of the playing state
    bool fresh = true;              // the clip has just begun: events at its start are due
};

}  // namespace engine
