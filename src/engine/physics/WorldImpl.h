// SPDX-License-Identifier: MIT
#pragma once
// The Bullet side of the physics world, shared by its source files only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ColliderBody.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Broad-phase groups: static bodies pair only with movers, so walls and blocks never test each other.
inline constexpr int kMoverGroup = 1;
inline constexpr int kStaticGroup = 2;

/// Pairs of layers whose colliders report no contacts to each other: bit j of row i for layers i, j.
struct QuietLayers {
    std::array<std::uint32_t, 32> rows{};
    bool Quiet(int a, int b) const { return (rows[static_cast<size_t>(a)] >> b) & 1u; }
    bool Quiet(const ColliderBody& a, const ColliderBody& b) const { return Quiet(a.layer, b.layer); }
};

/// Pairs between colliders of one object are never made (an object does not touch itself), nor
/// pairs of quiet layers: their contacts would reach no hook, so they skip the narrow phase.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const QuietLayers& q) : quiet(q) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    const QuietLayers& quiet;
};

struct PhysicsWorld::Impl {
    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    QuietLayers quiet;
    PairFilter filter{quiet};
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
    /// Takes the body out of the broad phase and back in, so its pairs follow its group and layer.
    void Reinsert(ColliderBody& body);
    void Rebuild(ColliderBody& body);
    void CollectTouching(std::vector<ContactTracker::Touch>& out);
    void CollectSweeps(std::vector<ContactTracker::Touch>& out);
    /// Farthest a ray from `origin` can travel and still meet a collider.
    float Reach(const btVector3& origin) const;
};

}  // namespace engine
