// SPDX-License-Identifier: MIT
#pragma once
// The collision world: every enabled collider of the scene, kept in a Bullet collision world.

#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "platform/physics.h"

namespace engine {

class Engine;

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void Add(Collider& collider);
    /// Takes the collider out; with `notify` its trigger partners get OnTriggerExit at once.
    void Remove(Collider& collider, bool notify = true);
    void ShapeChanged(Collider& collider);
    /// Every collider in the world, oldest first.
    std::vector<Collider*> Colliders() const;
    /// Counts colliders added, taken out and reshaped, so a copy of what Colliders() gave can tell
    /// when it may be out of date; a collider moved by its transform is not counted.
    std::uint64_t Changes() const { return changes_; }

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers);
    /// Moves a character mover with collide-and-slide; returns CollisionFlags bits.
    int MoveCharacter(CharacterController& mover, Vector3 delta, bool& grounded);
    std::pair<Vector3, Vector3> Bounds(const Collider& collider) const;
    /// Colliders on layers `a` and `b` report no contacts to each other (trigger or solid); queries,
    /// sweeps of movers and the character mover still see them.
    void SetLayersQuiet(int a, int b, bool quiet);
    bool LayersQuiet(int a, int b) const;

    void StepPhysics() override;

private:
    struct Impl;
    struct Slide;
    std::unique_ptr<Impl> impl_;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
