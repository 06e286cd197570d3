// SPDX-License-Identifier: MIT
#pragma once
// The 3D world: sky gradient, lit flat-shaded meshes (instanced per primitive), soft ground shadows.

#include <array>
#include <vector>

#include "engine/render/FrameView.h"
#include "engine/render/GlApi.h"

namespace engine {

// Holds the GL objects and per-frame lists for drawing the 3D world. It needs a current context
// from construction to destruction, and copying is disabled because two owners would delete the
// same GL objects. DrawMeshes refills the lists, and DrawShadows reads the shadows it gathered.
class MeshPass {
public:
    explicit MeshPass(bool gles);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void DrawSky(const FrameView& view);
    void DrawMeshes(const FrameView& view);
    void DrawShadows(const FrameView& view);
    int lastDrawCalls() const { return drawCalls_; }
    int lastInstances() const { return instances_; }

    // Copied to the GPU as raw bytes, 24 floats per instance, so a changed field also needs its
    // attribute pointer in DrawBatch changed.
    struct Instance {
        float model[16];
        float color[4];
        float emissive[4];  // w: 1 for unlit
    };

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        int count = 0;  // indices
    };
    struct Blended {
        float depth;
        int mesh;
        Instance instance;
    };
    void Collect(const FrameView& view);
    void DrawBatch(int mesh, const Instance* data, int count);
    void SetLightUniforms(const FrameView& view);

    // Must match the number of entries in kPrimitives.
    static constexpr int kMeshes = 6;
    std::array<Mesh, kMeshes> meshes_{};
    // One list per primitive, so that each can go out as one instanced draw.
    std::array<std::vector<Instance>, kMeshes> opaque_;
    std::vector<Blended> blended_;
    std::vector<float> shadows_;  // x, y, z, radius
    GLuint instanceBuffer_ = 0;
    GLuint meshProgram_ = 0;
    GLuint skyProgram_ = 0;
    GLuint shadowProgram_ = 0;
    GLuint quadVao_ = 0;
    GLuint quadVbo_ = 0;
    GLuint shadowBuffer_ = 0;
    GLuint emptyVao_ = 0;
    int drawCalls_ = 0;
    int instances_ = 0;
};

}  // namespace engine
