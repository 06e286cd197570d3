// SPDX-License-Identifier: MIT
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlShader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Registry.h"
#include "platform/render.h"

namespace engine {
namespace {

// Draws the sky, the meshes and their ground shadows from the registered MeshRenderers. The
// constructor uploads one vertex and index buffer per primitive. In a frame, DrawMeshes has
// Collect sort the visible renderers into opaque lists per primitive, a blended list and a shadow
// list, then draws the opaque ones instanced and the blended ones from far to near. DrawShadows
// uses the shadow list that Collect left behind, so it has to follow DrawMeshes in the same frame.
constexpr Primitive kPrimitives[] = {Primitive::Box,      Primitive::Sphere, Primitive::Capsule,
                                     Primitive::Cylinder, Primitive::Cone,   Primitive::Plane};

// The six drawable primitives need the values 1 to 6 to land in slots 0 to 5 of meshes_. None has
// no slot, so Collect skips it before calling this.
int MeshIndex(Primitive p) { return static_cast<int>(p) - 1; }

void Uniform3(GLuint program, const char* name, Vector3 v) { glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z); }
void UniformMat(GLuint program, const char* name, const Matrix4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// A renderer without a mesh (a model's root) tints the meshes below it, and hides them when disabled.
bool Inherit(const MeshRenderer& r, Color& color, Color& emissive) {
    color = r.material().color;
    emissive = r.material().emissive;
    // Colours multiply and emissive adds up along the way: a part with red 0.5 under a root with
    // red 0.5 ends at 0.25. Ancestors that have a mesh of their own are passed over.
    for (Transform* t = r.transform()->parent(); t; t = t->parent()) {
        const MeshRenderer* p = t->gameObject()->GetComponent<MeshRenderer>();
        if (!p || p->mesh != Primitive::None) continue;
        if (!p->enabled()) return false;
        color *= p->material().color;
        emissive += p->material().emissive;
    }
    return true;
}

// A vertex is scaled by meshSize, then turned, then offset, then placed by the transform. The
// first three stay out of the transform, so child parts do not inherit them.
Matrix4 MeshMatrix(const MeshRenderer& r) {
    Matrix4 m = r.transform()->localToWorldMatrix();
    m = glm::translate(m, r.meshOffset);
    m *= glm::mat4_cast(r.meshRotation);
    return glm::scale(m, r.meshSize);
}

}  // namespace

MeshPass::MeshPass(bool gles) {
    meshProgram_ = BuildProgram(gles, shaders::kMeshVs, shaders::kMeshFs, "mesh");
    skyProgram_ = BuildProgram(gles, shaders::kSkyVs, shaders::kSkyFs, "sky");
    shadowProgram_ = BuildProgram(gles, shaders::kShadowVs, shaders::kShadowFs, "shadow");
    glGenBuffers(1, &instanceBuffer_);
    for (Primitive p : kPrimitives) {
        // The indices are 16 bits wide, to match GL_UNSIGNED_SHORT in DrawBatch.
        IndexedMesh data = Indexed(BuildPrimitive(p));
        Mesh& m = meshes_[static_cast<size_t>(MeshIndex(p))];
        m.count = static_cast<int>(data.indices.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                     GL_STATIC_DRAW);
        // This binding is stored in the VAO, so DrawBatch gets the indices by binding the VAO
        // alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        // Attributes 2 to 5 hold the model matrix, 6 the colour and 7 the emissive. A divisor of 1
        // advances them once per instance; DrawBatch sets their pointers.
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // Two triangles that span -1 to 1 on both axes, drawn once per shadow.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &shadowBuffer_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    // A core profile context refuses to draw without a VAO, so the sky gets one with no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
}

MeshPass::~MeshPass() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    GLuint buffers[] = {instanceBuffer_, quadVbo_, shadowBuffer_};
    glDeleteBuffers(3, buffers);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(shadowProgram_);
}

void MeshPass::DrawSky(const FrameView& view) {
    const RenderSettingsState& s = view.look;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky leaves the depth buffer untouched, so it cannot hide meshes drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    UniformMat(skyProgram_, "uInvViewProj", glm::inverse(view.viewProj));
    Uniform3(skyProgram_, "uTop", Vector3(s.skyTop));
    Uniform3(skyProgram_, "uHorizon", Vector3(s.skyHorizon));
    glBindVertexArray(emptyVao_);
    // With no attributes enabled, the vertex shader has to derive the three corners from the
    // vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

void MeshPass::Collect(const FrameView& view) {
    // clear() keeps the capacity, so frames of similar size reuse the memory.
    for (auto& list : opaque_) list.clear();
    blended_.clear();
    shadows_.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled()) continue;
        Color color, emissive;
        if (!Inherit(*r, color, emissive)) continue;
        // Comes before the mesh test, so that a model's root, which has no mesh, can still cast a
        // shadow for the model.
        if (r->shadowSize > 0.0f) {
            Vector3 p = r->transform()->position();
            // shadowSize is a diameter before scaling: size 3 at a world x scale of 4 gives radius
            // 6. abs() keeps a mirrored object's radius positive.
            float radius = 0.5f * r->shadowSize * std::abs(r->transform()->lossyScale().x);
            // The small lift keeps the disc off a floor at the object's own height.
            shadows_.insert(shadows_.end(), {p.x, p.y + 0.02f, p.z, radius});
        }
        if (r->mesh == Primitive::None || color.a <= 0.0f) continue;
        Instance inst;
        Matrix4 m = MeshMatrix(*r);
        std::memcpy(inst.model, glm::value_ptr(m), sizeof(inst.model));
        std::memcpy(inst.color, glm::value_ptr(color), sizeof(inst.color));
        // The fourth emissive component carries the unlit flag, replacing whatever alpha Inherit
        // summed up there.
        emissive.w = r->material().unlit ? 1.0f : 0.0f;
        std::memcpy(inst.emissive, glm::value_ptr(emissive), sizeof(inst.emissive));
        if (color.a < 1.0f) {
            // Column 3 is the translation, so the sort depth is measured to the mesh's origin with
            // meshOffset included.
            Vector3 c = Vector3(m[3]);
            blended_.push_back({glm::distance(c, view.cameraPosition), MeshIndex(r->mesh), inst});
        } else {
            opaque_[static_cast<size_t>(MeshIndex(r->mesh))].push_back(inst);
        }
    }
}

void MeshPass::DrawBatch(int mesh, const Instance* data, int count) {
    const Mesh& m = meshes_[static_cast<size_t>(mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Giving the buffer a new store for each batch lets the driver avoid waiting for draws that
    // still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Instance) * static_cast<size_t>(count)), data,
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Instance);
    // A mat4 takes four vec4 attributes, one per column; column 3 starts at byte 48. The pointers
    // capture the buffer bound at this moment, so instanceBuffer_ must be bound first.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(i * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, emissive)));
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr, count);
    ++drawCalls_;
    instances_ += count;
}

void MeshPass::SetLightUniforms(const FrameView& view) {
    const RenderSettingsState& s = view.look;
    // Without a light the colour becomes black, yet the direction is still normalized below and so
    // must not have zero length.
    Vector3 dir(0.3f, -0.8f, 0.5f);
    Vector3 color(1.0f);
    if (const Light* light = Light::main()) {
        dir = light->transform()->forward();
        color = Vector3(light->color) * light->intensity;
    } else {
        color = Vector3(0.0f);
    }
    Vector3 ambient(s.ambient);
    // A face turned to the sun shows about its own colour however bright the scene's sun and
    // ambient add up to, so that lit tops never wash out to white.
    const Vector3 full = ambient + color;
    // Sums up to 1.2 pass unchanged. A sun of 1.0 with an ambient of 0.6 makes 1.6, so both are
    // scaled by 0.75 and add up to 1.2 again. The 1e-3 avoids dividing by zero in a dark scene.
    const float exposure = std::min(1.0f, 1.2f / std::max({full.r, full.g, full.b, 1e-3f}));
    color *= exposure;
    ambient *= exposure;
    Uniform3(meshProgram_, "uLightDir", glm::normalize(dir));
    Uniform3(meshProgram_, "uLightColor", color);
    Uniform3(meshProgram_, "uSkyAmbient", ambient);
    Uniform3(meshProgram_, "uGroundAmbient", ambient * Vector3(0.72f, 0.66f, 0.62f));
    Uniform3(meshProgram_, "uFogColor", Vector3(s.skyHorizon));
    glUniform2f(glGetUniformLocation(meshProgram_, "uFog"), s.fogStart, s.fogEnd);
    Uniform3(meshProgram_, "uCameraPos", view.cameraPosition);
    UniformMat(meshProgram_, "uViewProj", view.viewProj);
}

void MeshPass::DrawMeshes(const FrameView& view) {
    drawCalls_ = 0;
    instances_ = 0;
    Collect(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Camera space keeps the world's handedness and the projection mirrors x, so outward faces
    // that wind counter-clockwise in the world reach the screen clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // glUniform calls act on the program in use, so this has to come before SetLightUniforms.
    glUseProgram(meshProgram_);
    SetLightUniforms(view);
    for (int i = 0; i < kMeshes; ++i)
        if (!opaque_[static_cast<size_t>(i)].empty())
            DrawBatch(i, opaque_[static_cast<size_t>(i)].data(), static_cast<int>(opaque_[static_cast<size_t>(i)].size()));
    if (blended_.empty()) return;
    // Blending mixes with what is already on screen, so the farthest mesh goes first.
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended meshes are still hidden by opaque ones, but do not block each other through the
    // depth buffer.
    glDepthMask(GL_FALSE);
    // One draw per instance keeps the depth order across different primitives.
    for (const Blended& b : blended_) DrawBatch(b.mesh, &b.instance, 1);
    glDepthMask(GL_TRUE);
}

void MeshPass::DrawShadows(const FrameView& view) {
    if (shadows_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs towards the camera in depth, so they win against ground in nearly the same
    // plane.
    glPolygonOffset(-1.0f, -4.0f);
    glUseProgram(shadowProgram_);
    UniformMat(shadowProgram_, "uViewProj", view.viewProj);
    Vector2 shift(0.0f);
    if (const Light* light = Light::main()) {
        Vector3 f = light->transform()->forward();
        // The shadow slides along the light's horizontal direction: a forward of (0.6, -0.8, 0)
        // shifts it by 0.18 in x. Without a light it stays put.
        shift = Vector2(f.x, f.z) * 0.3f;
    }
    glUniform2f(glGetUniformLocation(shadowProgram_, "uShift"), shift.x, shift.y);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(float)), shadows_.data(), GL_STREAM_DRAW);
    // Four floats make one shadow, so 12 floats draw three quads.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows_.size() / 4));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clearing depth obeys this mask too, so it must not stay off for whatever runs next.
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

}  // namespace engine
