// SPDX-License-Identifier: MIT
#pragma once
// The GLSL bodies of the game's five programs (the header line is chosen when they are built), in
// one place so that a bare program can compile exactly what the game compiles.

namespace engine::shaders {

/// The line each source starts with, for an OpenGL ES 3.0 context and a desktop 3.3 core one.
inline constexpr const char* kGlesHeader = "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
inline constexpr const char* kGlHeader = "#version 330 core\n";

// Normals are constant over each flat face and the light is directional, so lighting per vertex
// gives the same picture as per fragment at a fraction of the software rasteriser's cost.
inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCameraPos;
flat out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    mat3 a = mat3(m);
    // The cofactor matrix carries normals through non-uniform scale.
    vec3 n = normalize(mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1])) * aNormal);
    // Wrapped diffuse and a sky/ground ambient keep shadowed sides soft and readable.
    float d = max((dot(n, -uLightDir) + 0.3) / 1.3, 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = iEmissive.w > 0.5 ? iColor.rgb : iColor.rgb * (ambient + uLightColor * d);
    lit += iEmissive.rgb;
    if (uFog.y > uFog.x) {
        float f = clamp((distance(w.xyz, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        lit = mix(lit, uFogColor, f);
    }
    vColor = vec4(lit, iColor.a);
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFs = R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The sky is drawn after the opaque world at the far plane, so only the pixels the world leaves
// open are shaded.
inline constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFs = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t = smoothstep(-0.05, 0.55, normalize(vDir).y);
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

inline constexpr const char* kShadowVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iShadow;
uniform mat4 uViewProj;
uniform vec2 uShift;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    // The blob leans a little the way the light falls.
    vec3 centre = iShadow.xyz + vec3(uShift.x, 0.0, uShift.y) * iShadow.w;
    vec3 w = centre + vec3(aCorner.x, 0.0, aCorner.y) * iShadow.w;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

inline constexpr const char* kShadowFs = R"(
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = 0.42 * (1.0 - smoothstep(0.45, 1.0, r));
    fragColor = vec4(0.12, 0.16, 0.28, a);
}
)";

inline constexpr const char* kParticlesVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 p = uView * vec4(iPosSize.xyz, 1.0);
    p.xy += aCorner * iPosSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uProj * p;
}
)";

inline constexpr const char* kParticlesFs = R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = uAdditive > 0.5 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uMatrix;
uniform vec2 uAtlasScale;    // one over the atlas's size: quads carry texel coordinates
uniform vec2 uPictureScale;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUv = aUv * (aShape.w > 7.5 ? uPictureScale : uAtlasScale);
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// Shapes are distance functions, anti-aliased over one pixel with fwidth, so they stay crisp at
// any size and in world-space canvases.
inline constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
float Edge(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
bool Filled() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    if (method == 0 || amount >= 1.0) return true;
    if (method == 3) {
        vec2 p = vLocal - 0.5;
        float a = atan(p.x, p.y) / 6.2831853;
        a = fract(a + 1.0);
        if (vFill.z > 0.5) a = 1.0 - a;
        return a <= amount;
    }
    float t = method == 1 ? vLocal.x : vLocal.y;
    if (vFill.z > 0.5) t = 1.0 - t;
    return t <= amount;
}
void main() {
    if (!Filled()) discard;
    int kind = int(vShape.w + 0.5);
    vec2 size = vShape.xy;
    vec2 p = (vLocal - 0.5) * size;
    float alpha = 1.0;
    if (kind == 1) {
        float r = vShape.z;
        vec2 q = abs(p) - (size * 0.5 - vec2(r));
        alpha = Edge(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
    } else if (kind == 2) {
        vec2 e = p / (size * 0.5);
        alpha = Edge((length(e) - 1.0) * min(size.x, size.y) * 0.5);
    } else if (kind == 3) {
        vec2 e = p / (size * 0.5);
        alpha = Edge((abs(length(e) - 0.85) - 0.15) * min(size.x, size.y) * 0.5);
    } else if (kind == 4) {
        alpha = Edge(0.5 - texture(uAtlas, vUv).r);
    } else if (kind == 5) {
        alpha = texture(uAtlas, vUv).r;
    } else if (kind == 6) {
        alpha = 1.0 - smoothstep(0.2, 1.0, length(vLocal - 0.5) * 2.0);
    } else if (kind == 9) {
        // Clear inside the rectangle inset by the band (vShape.z pixels), full at its edges.
        float band = vShape.z;
        vec2 q = abs(p) - (size * 0.5 - vec2(band));
        alpha = smoothstep(0.0, band, length(max(q, 0.0)));
    } else if (kind == 8) {
        vec4 t = texture(uPictures, vUv);
        if (vColor.a * t.a <= 0.002) discard;
        fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);
        return;
    }
    float a = vColor.a * alpha;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

struct Program {
    const char* name;
    const char* vertex;
    const char* fragment;
};

/// Every program the game builds, in the order its passes build them.
inline constexpr Program kPrograms[] = {
    {"mesh", kMeshVs, kMeshFs}, {"sky", kSkyVs, kSkyFs}, {"shadow", kShadowVs, kShadowFs},
    {"particles", kParticlesVs, kParticlesFs}, {"ui", kUiVs, kUiFs},
};

}  // namespace engine::shaders
