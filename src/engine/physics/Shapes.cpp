// SPDX-License-Identifier: MIT
// Collider shapes in world units: the transform's scale is baked into the Bullet shape.
#include <algorithm>

#include "engine/physics/ColliderBody.h"

namespace engine {
namespace {

constexpr float kSmallest = 1e-3f;  // a zero-sized shape would break the narrow phase
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btConvexShape> MakeBox(Vector3 size) {
    Vector3 half = glm::max(size * 0.5f, Vector3(kSmallest));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet's box margin lies inside the extents; keep it within thin boxes.
    box->setMargin(std::min(kBoxMargin, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}

}  // namespace

std::unique_ptr<btConvexShape> MakeShape(ColliderShape kind, Vector3 dimensions, Vector3 scale) {
    Vector3 s = glm::abs(scale);
    switch (kind) {
        case ColliderShape::Box:
            return MakeBox(dimensions * s);
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(std::max(kSmallest, dimensions.x * std::max({s.x, s.y, s.z})));
        case ColliderShape::Capsule: {
            float radius = std::max(kSmallest, dimensions.x * std::max(s.x, s.z));
            float height = dimensions.y * s.y;
            return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
        }
    }
    return nullptr;
}

float SweepThreshold(const ColliderBody& body) {
    Vector3 d = body.dimensions * glm::abs(body.scale);
    switch (body.collider->shape()) {
        case ColliderShape::Box: return 0.5f * std::min({d.x, d.y, d.z});
        case ColliderShape::Sphere: return d.x;
        case ColliderShape::Capsule: return std::max(d.x, kSmallest);
    }
    return kSmallest;
}

}  // namespace engine
