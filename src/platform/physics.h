// SPDX-License-Identifier: MIT
#pragma once
// Collision: colliders on scene objects, contacts, ray and sphere queries, the character mover.
//
// Nothing is simulated: colliders follow their object's transform. Contacts are found once a frame, in
// the physics stage, at the frame's final positions; a collider that moved further than its own size
// is swept along its path, so it still reports everything it passed through.
//   - A trigger and another collider that start or stop overlapping: OnTriggerEnter / OnTriggerExit on
//     every component of both objects. A collider that is disabled, deactivated or destroyed leaves at
//     once with an exit to the parties still in the scene (never to an object being destroyed).
//   - Two solid colliders that start touching: OnCollisionEnter on both.
// Layer and tag are those of the collider's object, read when they are needed.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {
class PhysicsWorld;
struct ColliderBody;
}  // namespace engine

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps and blocks nothing; a solid collider blocks movers and the walkable surface.
    bool isTrigger = false;

    /// The shape's centre in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    ColliderShape shape() const { return shape_; }
    /// Box: size; sphere: (radius, 0, 0); capsule: (radius, height, 0). Local units, before scaling.
    Vector3 dimensions() const { return dimensions_; }
    /// World-space bounds of the shape as the physics stage last saw it (min, max).
    std::pair<Vector3, Vector3> bounds() const;
    /// Whether the collider takes part in contacts and queries (enabled on an active object).
    bool inWorld() const { return body_ != nullptr; }

protected:
    Collider(ColliderShape shape, Vector3 dimensions);
    void SetDimensions(Vector3 d);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class engine::PhysicsWorld;
    engine::ColliderBody* body_ = nullptr;  // set while the collider is in the world
    ColliderShape shape_;
    Vector3 center_{0.0f};
    Vector3 dimensions_;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box, Vector3(1.0f)) {}
    Vector3 size() const { return dimensions(); }
    void SetSize(Vector3 s) { SetDimensions(s); }
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere, Vector3(0.5f, 0, 0)) {}
    float radius() const { return dimensions().x; }
    /// Takes effect at once, for queries and for the next contact pass. [Limit: >= 0]
    void SetRadius(float r) { SetDimensions(Vector3(r, 0, 0)); }
};

/// Upright capsule: `height` is the full height along the local y axis, caps included.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule, Vector3(0.5f, 2.0f, 0)) {}
    float radius() const { return dimensions().x; }
    float height() const { return dimensions().y; }
    void SetRadius(float r) { SetDimensions(Vector3(r, height(), 0)); }
    void SetHeight(float h) { SetDimensions(Vector3(radius(), h, 0)); }
};

/// Which sides of a character mover were blocked during one Move (bits of the value Move returns).
namespace CollisionFlags {
inline constexpr int None = 0;
inline constexpr int Sides = 1;
inline constexpr int Above = 2;
inline constexpr int Below = 4;
}  // namespace CollisionFlags

/// A capsule moved by its owner: collide-and-slide against solid colliders; triggers never block it.
/// Gravity is the caller's: it adds its own downward speed to each move.
class CharacterController final : public CapsuleCollider {
public:
    float slopeLimit = 45.0f;   // degrees; steeper ground counts as a wall
    float skinWidth = 0.02f;    // gap kept to blocking surfaces

    /// Moves the object by `delta` (world units), sliding along what it hits. Returns the blocked sides.
    int Move(Vector3 delta);
    /// Whether the last Move ended standing on ground (blocked below by a walkable slope).
    bool isGrounded() const { return grounded_; }
    /// The displacement of the last Move divided by the frame time.
    Vector3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    Vector3 velocity_{0.0f};
};

/// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

enum class QueryTriggerInteraction { Collide, Ignore };

namespace Physics {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr int AllLayers = ~0;

/// The nearest collider on a layer of `layerMask` along the ray (direction need not be unit length).
/// Triggers are hit unless told otherwise. False when nothing is hit.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

/// Colliders touching or inside the sphere, trigger volumes included, each once, in the order the
/// colliders entered the world (oldest first).
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

/// Colliders on these two layers (the same one twice for a layer with itself) report no trigger
/// or collision contacts to each other from the next contact pass on; pairs touching now that were
/// told their enter hear an exit. Queries and the character mover still see them: it only spares
/// the contact test of pairs whose hooks would do nothing. Kept by the scene's physics world.
void IgnoreLayerContacts(int layerA, int layerB, bool ignore = true);
bool LayerContactsIgnored(int layerA, int layerB);

}  // namespace Physics
