// SPDX-License-Identifier: MIT
// Colliders join the world while enabled on an active object and leave it otherwise.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

// Ties a collider to the physics world and offers world queries as free functions. Enabling adds
// the collider, disabling or destroying it takes it out, and a non-null body_ marks the time
// between. Setters store the new value before telling the world, because the world reads it back
// through the collider. Where the engine has no world, queries find nothing and changes are only
// stored.
Collider::Collider(ColliderShape shape, Vector3 dimensions) : shape_(shape), dimensions_(dimensions) {}

Collider::~Collider() {
    // After OnDisable has run, body_ is already null and nothing is left to remove.
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>(); world && body_) world->Remove(*this, false);
}

void Collider::SetCenter(Vector3 c) {
    center_ = c;
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>(); world && body_) world->ShapeChanged(*this);
}

void Collider::SetDimensions(Vector3 d) {
    // Clamps each axis on its own: (-1, 2, 0.5) is stored as (0, 2, 0.5).
    dimensions_ = glm::max(d, Vector3(0.0f));
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>(); world && body_) world->ShapeChanged(*this);
}

std::pair<Vector3, Vector3> Collider::bounds() const {
    // Bounds dereferences body_, so the check must come first. The box follows the pose of the
    // last sync, not a later move of the transform.
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>(); world && body_) return world->Bounds(*this);
    // Outside the world the box shrinks to the centre point, whatever the dimensions.
    Vector3 p = transform()->TransformPoint(center_);
    return {p, p};
}

void Collider::OnEnable() {
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisable() {
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>(); world && body_) world->Remove(*this);
}

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto* world = engine::Engine::Find<engine::PhysicsWorld>();
    return world && world->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    auto* world = engine::Engine::Find<engine::PhysicsWorld>();
    if (!world) return {};
    return world->OverlapSphere(position, radius, layerMask, triggers);
}

void IgnoreLayerContacts(int layerA, int layerB, bool ignore) {
    if (auto* world = engine::Engine::Find<engine::PhysicsWorld>()) world->SetLayersQuiet(layerA, layerB, ignore);
}

bool LayerContactsIgnored(int layerA, int layerB) {
    auto* world = engine::Engine::Find<engine::PhysicsWorld>();
    return world && world->LayersQuiet(layerA, layerB);
}

}  // namespace Physics
