// SPDX-License-Identifier: MIT
// The character mover: collide-and-slide on convex sweeps of its capsule.
#include <cmath>

#include "engine/physics/WorldImpl.h"

namespace engine {
namespace {

constexpr int kSlidePasses = 4;
constexpr float kTinyMove = 1e-5f;

// The nearest solid surface the capsule meets while moving along `dir`; surfaces it moves away
// from are ignored, so a mover resting against a wall can still leave it.
struct BlockingCallback final : btCollisionWorld::ClosestConvexResultCallback {
    BlockingCallback(const ColliderBody& s, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(s), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body && body->owner != self.owner && !body->trigger();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const ColliderBody& self;
    btVector3 dir;
};

int Classify(Vector3 normal, float cosSlope) {
    if (normal.y >= cosSlope) return CollisionFlags::Below;
    if (normal.y <= -cosSlope) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

}  // namespace

struct PhysicsWorld::Slide {
    Impl& w;
    ColliderBody& body;
    btQuaternion rotation;
    float skin;
    float cosSlope;
    Vector3 pos;
    int flags = CollisionFlags::None;

    // Collide-and-slide of one part of a move: each pass goes up to the first surface and turns the
    // rest of the motion along it.
    void Run(Vector3 remaining) {
        for (int pass = 0; pass < kSlidePasses; ++pass) {
            float length = glm::length(remaining);
            if (length < kTinyMove) return;
            Vector3 dir = remaining / length;
            // Sweep one skin further than the move, so a surface within the skin still counts as touched.
            btVector3 from = ToBullet(pos);
            btVector3 to = ToBullet(pos + dir * (length + skin));
            BlockingCallback cb(body, from, to);
            w.world->convexSweepTest(body.shape.get(), btTransform(rotation, from), btTransform(rotation, to), cb);
            if (!cb.hasHit()) {
                pos += remaining;
                return;
            }
            float travel = std::clamp(cb.m_closestHitFraction * (length + skin) - skin, 0.0f, length);
            pos += dir * travel;
            Vector3 normal = Math::Normalized(FromBullet(cb.m_hitNormalWorld));
            flags |= Classify(normal, cosSlope);
            Vector3 rest = dir * (length - travel);
            remaining = rest - normal * glm::dot(rest, normal);
        }
    }
};

// The horizontal part goes first and the vertical part after it, so that a mover walking on the
// floor meets the floor in every frame however small its fall per frame is.
int PhysicsWorld::MoveCharacter(CharacterController& mover, Vector3 delta, bool& grounded) {
    Impl& w = *impl_;
    ColliderBody& body = *mover.body_;
    w.Sync(body);  // takes in a teleport of the object since the last move
    Transform* t = mover.transform();
    Vector3 offset = body.position - t->position();
    Slide slide{w, body, ToBullet(body.rotation), std::max(mover.skinWidth, 1e-3f),
                std::cos(mover.slopeLimit * Math::Deg2Rad), body.position};
    slide.Run(Vector3(delta.x, 0, delta.z));
    slide.Run(Vector3(0, delta.y, 0));
    grounded = (slide.flags & CollisionFlags::Below) != 0;
    t->SetPosition(slide.pos - offset);
    body.position = slide.pos;
    body.object.setWorldTransform(btTransform(slide.rotation, ToBullet(slide.pos)));
    w.world->updateSingleAabb(&body.object);
    return slide.flags;
}

}  // namespace engine
