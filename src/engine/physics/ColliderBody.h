// SPDX-License-Identifier: MIT
#pragma once
// The holder that ties a Bullet collision object to its Collider and GameObject: Bullet's user
// pointer points here, so a contact or a query hit finds its game object without a search.

#include <cstdint>
#include <memory>

#include "engine/physics/BulletConvert.h"
#include "platform/physics.h"

namespace engine {

struct ColliderBody {
    Collider* collider = nullptr;
    GameObject* owner = nullptr;
    std::uint64_t serial = 0;   // order of entering the world: the stable order of events and queries
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    // What the shape and pose were built from at the last sync.
    Vector3 dimensions{0.0f};
    Vector3 scale{1.0f};
    Vector3 center{0.0f};
    Vector3 position{0.0f};     // world position of the shape's centre
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t poseVersion = 0;  // the transform's pose version at the last sync
    // Pose at the last contact pass, where a sweep of this frame's motion starts.
    btTransform passPose;
    bool sweepable = false;     // false until the body has been through one contact pass
    bool mover = false;         // static bodies never pair with each other
    int layer = 0;              // the owner's layer when the body last entered the broad phase
    size_t index = 0;           // slot in the world's body list

    bool trigger() const { return collider->isTrigger; }
    static ColliderBody* Of(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }
};

/// The shape for a collider's dimensions under a world scale.
std::unique_ptr<btConvexShape> MakeShape(ColliderShape kind, Vector3 dimensions, Vector3 scale);
/// Half of the shape's thinnest extent: motion beyond it between two passes is swept.
float SweepThreshold(const ColliderBody& body);

}  // namespace engine
