// SPDX-License-Identifier: MIT
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {
namespace {

constexpr float kTau = 6.2831853f;

// The normal comes from the winding: corners given counter-clockwise as seen from outside yield an
// outward cross product. All three corners carry that same normal, which is what makes the face
// flat.
void Triangle(MeshData& m, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The length is twice the triangle's area, so this drops slivers before the division below
    // could blow up.
    if (len < 1e-9f) return;
    n /= len;
    for (const Vector3& p : {a, b, c}) m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Splits along a-c, so the corners must go round the face in order and lie in one plane for both
// halves to share a normal.
void Quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
    return m;
}

// A surface of revolution about y through the profile points (radius, height), bottom to top.
MeshData Lathe(const std::vector<Vector2>& profile, int segments) {
    MeshData m;
    // Angle 0 points along +z. The modulo brings the last column back to exactly angle 0, so the
    // seam's corners equal the first ones and Indexed can merge them.
    auto at = [&](Vector2 p, int i) {
        float a = kTau * static_cast<float>(i % segments) / static_cast<float>(segments);
        return Vector3(p.x * std::sin(a), p.y, p.x * std::cos(a));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int i = 0; i < segments; ++i) {
            Vector3 a = at(profile[k], i), b = at(profile[k], i + 1);
            Vector3 c = at(profile[k + 1], i + 1), d = at(profile[k + 1], i);
            // Poles collapse to triangles; Triangle() drops the degenerate half.
            Triangle(m, a, b, c);
            Triangle(m, a, c, d);
        }
    }
    return m;
}

// Both ends are included, so 8 steps give 9 points; -90 degrees is the lowest point and 90 the
// highest, the bottom-to-top order Lathe needs.
std::vector<Vector2> Arc(Vector2 centre, float radius, float fromDeg, float toDeg, int steps) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * Math::Deg2Rad;
        out.push_back(centre + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return out;
}

MeshData Sphere() { return Lathe(Arc({0, 0}, 0.5f, -90.0f, 90.0f, 8), 14); }

// The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5); Lathe spans that gap
// with the straight wall, for a total height of 2.
MeshData Capsule() {
    std::vector<Vector2> p = Arc({0, -0.5f}, 0.5f, -90.0f, 0.0f, 4);
    std::vector<Vector2> top = Arc({0, 0.5f}, 0.5f, 0.0f, 90.0f, 4);
    p.insert(p.end(), top.begin(), top.end());
    return Lathe(p, 14);
}

// The profile starts and ends on the axis, so its first and last spans become the closing discs.
MeshData Cylinder() { return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 16); }
MeshData Cone() { return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 16); }

// One-sided: the winding makes the normal +y.
MeshData Plane() {
    MeshData m;
    Quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return m;
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive) {
    switch (primitive) {
        case Primitive::Box: return Box();
        case Primitive::Sphere: return Sphere();
        case Primitive::Capsule: return Capsule();
        case Primitive::Cylinder: return Cylinder();
        case Primitive::Cone: return Cone();
        case Primitive::Plane: return Plane();
        case Primitive::None: break;
    }
    return {};
}

IndexedMesh Indexed(const MeshData& mesh) {
    IndexedMesh out;
    // The key is position and normal together, so a corner stays separate for each face direction:
    // a box goes from 36 vertices to 24, still with 36 indices. Indices are 16 bits wide, which
    // limits a mesh to 65536 distinct vertices.
    std::map<std::array<float, 6>, std::uint16_t> seen;
    for (size_t v = 0; v < mesh.vertices.size(); v += 6) {
        std::array<float, 6> key;
        std::copy_n(mesh.vertices.begin() + static_cast<std::ptrdiff_t>(v), 6, key.begin());
        auto [it, fresh] = seen.emplace(key, static_cast<std::uint16_t>(out.vertices.size() / 6));
        if (fresh) out.vertices.insert(out.vertices.end(), key.begin(), key.end());
        out.indices.push_back(it->second);
    }
    return out;
}

}  // namespace engine
