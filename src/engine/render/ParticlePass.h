// SPDX-License-Identifier: MIT
#pragma once
// Particles as soft camera-facing discs: blended ones first, then glowing (additive) ones.

#include <vector>

#include "engine/render/FrameView.h"
#include "engine/render/GlApi.h"

namespace engine {

/// Its program is built when first needed: the first frame that shows particles, or BuildProgram.
class ParticlePass {
public:
    explicit ParticlePass(bool gles);
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    void Draw(const FrameView& view);
    void BuildProgram();
    bool built() const { return program_ != 0; }

private:
    void Collect();
    void DrawList(const std::vector<float>& data);
    std::vector<float> blended_;   // x y z size r g b a
    std::vector<float> additive_;
    bool gles_;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint quad_ = 0;
    GLuint instances_ = 0;
};

}  // namespace engine
