#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct ColliderBody {
    Collider* collider = nullptr;
};

struct PhysicsWorld::Impl {
    std::vector<std::unique_ptr<ColliderBody>> bodies;
};

namespace {
PhysicsWorld* current = nullptr;
}

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) { current = this; }
PhysicsWorld::~PhysicsWorld() { current = nullptr; }
PhysicsWorld* PhysicsWorld::Current() { return current; }

void PhysicsWorld::Add(Collider& collider) {
    auto body = std::make_unique<ColliderBody>();
    body->collider = &collider;
    collider.body_ = body.get();
    impl_->bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(Collider& collider) {
    std::erase_if(impl_->bodies, [&](auto& b) { return b->collider == &collider; });
    collider.body_ = nullptr;
}

void PhysicsWorld::ShapeChanged(Collider&) {}

bool PhysicsWorld::Raycast(const Ray&, RaycastHit&, float, int, QueryTriggerInteraction) { return false; }

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3, float, int, QueryTriggerInteraction) { return {}; }

int PhysicsWorld::MoveCharacter(CharacterController& mover, Vector3 delta, bool& grounded) {
    mover.transform()->Translate(delta);
    grounded = false;
    return CollisionFlags::None;
}

std::pair<Vector3, Vector3> PhysicsWorld::Bounds(const Collider& collider) const {
    Vector3 p = collider.transform()->TransformPoint(collider.center());
    return {p, p};
}

void PhysicsWorld::StepPhysics() {}

}  // namespace engine
