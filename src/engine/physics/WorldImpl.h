// SPDX-License-Identifier: MIT
#pragma once
// The Bullet side of the physics world, shared by its source files only.

#include <memory>
#include <vector>

#include "engine/physics/ColliderBody.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Broad-phase groups: static bodies pair only with movers, so walls and blocks never test each other.
inline constexpr int kMoverGroup = 1;
inline constexpr int kStaticGroup = 2;

/// Pairs between colliders of one object are never made (an object does not touch itself).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    PairFilter filter;
    std::vector<std::unique_ptr<ColliderBody>> bodies;  // unordered; ColliderBody::index is the slot
    std::uint64_t nextSerial = 1;
    ContactTracker contacts;
    std::vector<ContactTracker::Touch> touching;  // this pass's, kept to reuse its storage

    explicit Impl(Engine& e);
    ~Impl();
    void Insert(ColliderBody& body);
    /// Takes in the transform and shape. Without `bounds` the broad-phase bounds of a moved body wait
    /// for the contact pass, which refreshes those of every mover anyway.
    void Sync(ColliderBody& body, bool bounds = true);
    void SyncAll(bool bounds = true);
    void Promote(ColliderBody& body);
    void Rebuild(ColliderBody& body);
    void CollectTouching(std::vector<ContactTracker::Touch>& out);
    void CollectSweeps(std::vector<ContactTracker::Touch>& out);
    /// Farthest a ray from `origin` can travel and still meet a collider.
    float Reach(const btVector3& origin) const;
};

}  // namespace engine
