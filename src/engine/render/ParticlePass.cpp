// SPDX-License-Identifier: MIT
#include "engine/render/ParticlePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlShader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ParticleState.h"
#include "engine/render/Registry.h"
#include "platform/render.h"

namespace engine {
namespace {

// Turns live particles into instance data and draws them as quads. Each frame Collect sorts the
// systems by effect into a blended and an additive list, with Append writing eight floats per
// particle, and Draw uploads and draws each list that is not empty. The shader program is built on
// first need, while the buffers and the VAO exist from construction on.
void Append(std::vector<float>& out, const ParticleSystem& ps) {
    const EffectDef* d = ps.isActiveAndEnabled() ? ps.state().def : nullptr;
    if (!d) return;
    for (const Particle& p : ps.state().particles) {
        // A lifetime of 0 counts as the end of life, which avoids the division by zero.
        float t = p.life > 0.0f ? p.age / p.life : 1.0f;
        // Colour shifts over the whole life; opacity holds and fades over the last half, so
        // puffs stay crisp instead of muddying the ground.
        Color c = glm::mix(d->startColor, d->endColor, t);
        // At t = 0.75 the smoothstep gives 0.5, so opacity is halfway to its end value while the
        // colour is already three quarters there.
        c.a = glm::mix(d->startColor.a, d->endColor.a, glm::smoothstep(0.5f, 1.0f, t));
        // endSize is a factor: with size 2 and endSize 3, halfway through life gives 2 * 2 = 4.
        float size = p.size * glm::mix(1.0f, d->endSize, t);
        out.insert(out.end(), {p.position.x, p.position.y, p.position.z, size, c.r, c.g, c.b, c.a});
    }
}

}  // namespace

ParticlePass::ParticlePass(bool gles) : gles_(gles) {
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &quad_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    // The stride and offsets must follow the order in Append: position and size first, then the
    // colour from byte 16.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteVertexArrays(1, &vao_);
    GLuint b[] = {quad_, instances_};
    glDeleteBuffers(2, b);
    // program_ is still 0 if nothing was ever built, and GL ignores deleting 0.
    glDeleteProgram(program_);
}

void ParticlePass::BuildProgram() {
    // If the build throws, program_ stays 0 and the next call tries again.
    if (!program_) program_ = engine::BuildProgram(gles_, shaders::kParticlesVs, shaders::kParticlesFs, "particles");
}

void ParticlePass::Collect() {
    blended_.clear();
    additive_.clear();
    for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        const EffectDef* d = ps->state().def;
        if (d) Append(d->additive ? additive_ : blended_, *ps);
    }
}

void ParticlePass::DrawList(const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The VAO refers to the buffer object and not to its store, so a refill needs no new attribute
    // pointers.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(data.size() / 8));
}

void ParticlePass::Draw(const FrameView& view) {
    Collect();
    // Returns before BuildProgram, so a frame without particles does not pay for compiling.
    if (blended_.empty() && additive_.empty()) return;
    BuildProgram();
    glEnable(GL_DEPTH_TEST);
    // Solid objects still hide particles, but particles do not cut holes into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uView"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(glGetUniformLocation(program_, "uProj"), 1, GL_FALSE, glm::value_ptr(view.proj));
    glBindVertexArray(vao_);
    GLint additive = glGetUniformLocation(program_, "uAdditive");
    if (!blended_.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(additive, 0.0f);
        DrawList(blended_);
    }
    if (!additive_.empty()) {
        // This blend adds the colour without applying alpha, so uAdditive tells the shader which
        // mode it is in.
        glBlendFunc(GL_ONE, GL_ONE);
        glUniform1f(additive, 1.0f);
        DrawList(additive_);
    }
    glDepthMask(GL_TRUE);
}

}  // namespace engine
