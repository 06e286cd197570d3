// SPDX-License-Identifier: MIT
// The character mover moves through the world, or straight when there is none.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

int CharacterController::Move(Vector3 delta) {
    auto* world = engine::Engine::Find<engine::PhysicsWorld>();
    int flags = CollisionFlags::None;
    Vector3 before = transform()->position();
    if (world && inWorld())
        flags = world->MoveCharacter(*this, delta, grounded_);
    else
        transform()->SetPosition(before + delta);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (transform()->position() - before) / dt : Vector3(0.0f);
    return flags;
}
