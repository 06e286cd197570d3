// SPDX-License-Identifier: MIT
#include "engine/navigation/SurfaceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/navigation.h"
#include "platform/physics.h"

namespace engine {
namespace {

constexpr int kRoundSegments = 8;  // sides of the prism that stands in for a sphere or capsule

// The corners of a collider's shape in world space.
void BoxCorners(const Collider& c, std::vector<Vector3>& out) {
    Vector3 half = c.dimensions() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 local = c.center() + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        out.push_back(c.transform()->TransformPoint(local));
    }
}

// Round shapes become a prism of kRoundSegments sides over their full height: walls of it are what
// the surface needs, and the top is flat like a cap seen from above.
void RoundCorners(const Collider& c, std::vector<Vector3>& out) {
    Vector3 s = glm::abs(c.transform()->lossyScale());
    bool sphere = c.shape() == ColliderShape::Sphere;
    float radius = c.dimensions().x * (sphere ? std::max({s.x, s.y, s.z}) : std::max(s.x, s.z));
    float half = sphere ? radius : std::max(radius, c.dimensions().y * s.y * 0.5f);
    Vector3 centre = c.transform()->TransformPoint(c.center());
    Quaternion rot = c.transform()->rotation();
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < kRoundSegments; ++i) {
            float a = 2.0f * 3.14159265f * static_cast<float>(i) / kRoundSegments;
            out.push_back(centre + rot * Vector3(radius * std::cos(a), y ? half : -half, radius * std::sin(a)));
        }
}

// Convex hull in the x-z plane (monotone chain); the points are sorted in place.
std::vector<Vector3> Footprint(std::vector<Vector3> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vector3> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Triangles of a convex point set given as two rings or a box: every face, wound outwards.
template <size_t N>
void AddConvex(SurfaceGeometry& g, const std::vector<Vector3>& pts, const std::array<std::array<int, 3>, N>& faces) {
    Vector3 centre(0.0f);
    for (Vector3 p : pts) centre += p;
    centre /= static_cast<float>(pts.size());
    int base = static_cast<int>(g.vertices.size() / 3);
    for (Vector3 p : pts) g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
    for (auto f : faces) {
        Vector3 a = pts[f[0]], b = pts[f[1]], c = pts[f[2]];
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0) std::swap(f[1], f[2]);
        g.triangles.insert(g.triangles.end(), {base + f[0], base + f[1], base + f[2]});
    }
}

// Corner i has x from bit 0, y from bit 1, z from bit 2.
constexpr std::array<std::array<int, 3>, 12> kBoxFaces{{{0, 1, 3}, {0, 3, 2}, {4, 7, 5}, {4, 6, 7}, {0, 4, 5}, {0, 5, 1},
                                                      {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}}};

// The sides as two triangles each, then a fan over the bottom ring and one over the top ring.
constexpr auto kPrismFaces = [] {
    constexpr int n = kRoundSegments;
    std::array<std::array<int, 3>, 4 * n - 4> faces{};
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        faces[k++] = {i, j, n + j};
        faces[k++] = {i, n + j, n + i};
    }
    for (int i = 1; i + 1 < n; ++i) {
        faces[k++] = {0, i, i + 1};
        faces[k++] = {n, n + i, n + i + 1};
    }
    return faces;
}();

bool Overlaps(const std::vector<Vector3>& pts, Vector3 lo, Vector3 hi) {
    Vector3 a(1e30f), b(-1e30f);
    for (Vector3 p : pts) {
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    return a.x <= hi.x && b.x >= lo.x && a.y <= hi.y && b.y >= lo.y && a.z <= hi.z && b.z >= lo.z;
}

}  // namespace

SurfaceGeometry SurfaceGeometry::ForSurface(const NavMeshSurface& surface) {
    SurfaceGeometry g;
    Vector3 centre = surface.transform()->TransformPoint(surface.center);
    Vector3 half = glm::abs(surface.size * surface.transform()->lossyScale()) * 0.5f;
    g.boundsMin = centre - half;
    g.boundsMax = centre + half;
    return g;
}

void SurfaceGeometry::Take(Collider& c, int layerMask) {
    GameObject* o = c.gameObject();
    if (c.isTrigger || !c.inWorld() || !((layerMask >> o->layer()) & 1)) return;
    if (typeid(c) == typeid(CharacterController) || o->GetComponent<NavMeshAgent>()) return;
    bool box = c.shape() == ColliderShape::Box;
    std::vector<Vector3> pts;
    pts.reserve(box ? 8 : 2 * kRoundSegments);
    if (box)
        BoxCorners(c, pts);
    else
        RoundCorners(c, pts);
    if (!Overlaps(pts, boundsMin, boundsMax)) return;
    if (box)
        AddConvex(*this, pts, kBoxFaces);
    else
        AddConvex(*this, pts, kPrismFaces);
    SolidVolume v{{}, 1e30f, -1e30f};
    for (Vector3 p : pts) {
        v.bottom = std::min(v.bottom, p.y);
        v.top = std::max(v.top, p.y);
    }
    v.footprint = Footprint(std::move(pts));  // the last use of the corners: they are sorted for it
    volumes.push_back(std::move(v));
}

namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

bool SameVolume(const SolidVolume& a, const SolidVolume& b) {
    return SameBits(a.footprint, b.footprint) && std::memcmp(&a.bottom, &b.bottom, sizeof(float)) == 0 &&
           std::memcmp(&a.top, &b.top, sizeof(float)) == 0;
}

}  // namespace

bool SameGeometry(const SurfaceGeometry& a, const SurfaceGeometry& b) {
    if (!SameBits(a.boundsMin, b.boundsMin) || !SameBits(a.boundsMax, b.boundsMax) || !SameBits(a.vertices, b.vertices) ||
        !SameBits(a.triangles, b.triangles) || a.volumes.size() != b.volumes.size())
        return false;
    for (size_t i = 0; i < a.volumes.size(); ++i)
        if (!SameVolume(a.volumes[i], b.volumes[i])) return false;
    return true;
}

}  // namespace engine
