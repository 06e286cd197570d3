// SPDX-License-Identifier: MIT
// Ray casts, sphere overlaps and the sweeps of fast movers.
#include <algorithm>
#include <cmath>

#include "engine/physics/WorldImpl.h"

namespace engine {
namespace {

// Shared filter of ray casts and sphere overlaps. It reads the owner's current layer, not the one
// cached in the body: a mask of 8 admits layer 3, since (8 >> 3) & 1 is 1, and a mask of 4 does
// not.
bool Wanted(const btBroadphaseProxy* proxy, int layerMask, QueryTriggerInteraction triggers) {
    auto* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!body) return false;
    if (triggers == QueryTriggerInteraction::Ignore && body->trigger()) return false;
    return (layerMask >> body->owner->layer()) & 1;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, QueryTriggerInteraction t)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Wanted(proxy, layerMask, triggers); }
    int layerMask;
    QueryTriggerInteraction triggers;
};

// Gathers bodies once per contact point, so one body can appear several times until OverlapSphere
// removes the repeats.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* p, int mask, QueryTriggerInteraction t) : probe(p), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Wanted(proxy, layerMask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Contact points can be reported across a small gap; a positive distance means the shapes
        // do not touch yet.
        if (cp.getDistance() > 0) return 0;
        // The probe may arrive as either side of the contact, so the other body is picked by
        // comparison.
        const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (auto* body = ColliderBody::Of(other)) found.push_back(body);
        return 0;
    }
    const btCollisionObject* probe;
    int layerMask;
    QueryTriggerInteraction triggers;
    std::vector<ColliderBody*> found;
};

// Reports every body a swept shape meets, not only the first.
// Every body along the path becomes a touch of this pass, at the fraction where it was met.
struct SweepAllCallback final : btCollisionWorld::ConvexResultCallback {
    SweepAllCallback(ColliderBody& s, const QuietLayers& q, std::vector<ContactTracker::Touch>& out)
        : self(s), quiet(q), touches(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* body = ColliderBody::Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // The owner test also keeps the body from hitting itself. No group is tested, so movers
        // and static bodies are both met.
        return body && body->owner != self.owner && !quiet.Quiet(self, *body);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // A pair may also be in the list from CollectTouching with time 1.0; if the sweep met it
        // at 0.4, ContactTracker::Pass sorts that entry first and keeps it.
        if (auto* body = ColliderBody::Of(r.m_hitCollisionObject))
            touches.push_back(ContactTracker::Ordered(&self, body, r.m_hitFraction));
        return m_closestHitFraction;  // unchanged: later bodies along the path still count
    }
    ColliderBody& self;
    const QuietLayers& quiet;
    std::vector<ContactTracker::Touch>& touches;
};

}  // namespace

// Takes the distance to the farthest corner of the broad phase's overall box, plus 1 as slack.
// From the origin, with a box from (0, 0, 0) to (3, 4, 0), the result is 5 + 1 = 6. This gives
// Raycast a finite end point even for an infinite maxDistance.
float PhysicsWorld::Impl::Reach(const btVector3& origin) const {
    if (bodies.empty()) return 0;
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the high or low side per axis: i = 5 gives high x, low y,
        // high z.
        btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        far = std::max(far, float((corner - origin).length()));
    }
    return far + 1.0f;
}

// Motion longer than the body's own size since the last pass is swept, so nothing thin is skipped.
void PhysicsWorld::Impl::CollectSweeps(std::vector<ContactTracker::Touch>& out) {
    for (auto& owned : bodies) {
        ColliderBody& body = *owned;
        // Until its first contact pass a body's passPose is only the pose it joined with, not the
        // start of a frame's motion.
        if (!body.mover || !body.sweepable) continue;
        const btTransform& to = body.object.getWorldTransform();
        // Must run before StepPhysics overwrites passPose, or every distance would be 0. Only the
        // shift of the centre counts, so turning in place is not swept. An unscaled sphere of
        // radius 0.5 is swept after moving 0.6 but not 0.5.
        float moved = (to.getOrigin() - body.passPose.getOrigin()).length();
        if (moved <= SweepThreshold(body)) continue;
        SweepAllCallback sweep(body, quiet, out);
        world->convexSweepTest(body.shape.get(), body.passPose, to, sweep);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    float dirLength = glm::length(ray.direction);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(dirLength > 0)) return false;
    Vector3 dir = ray.direction / dirLength;
    // Bounds must be refreshed before Reach and the ray test, since both rely on the broad phase.
    w.SyncAll();
    btVector3 from = ToBullet(ray.origin);
    float length = std::min(maxDistance, w.Reach(from));
    // Covers an empty world, where Reach gives 0, and a zero, negative or NaN maxDistance. `hit`
    // is left untouched on every false return.
    if (!(length > 0)) return false;
    btVector3 to = ToBullet(ray.origin + dir * length);
    RayCallback cb(from, to, layerMask, triggers);
    w.world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = ColliderBody::Of(cb.m_collisionObject)->collider;
    // The fraction is of the shortened ray: with maxDistance 100 and a reach of 20, a fraction of
    // 0.25 means distance 5, not 25.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = Math::Normalized(FromBullet(cb.m_hitNormalWorld));
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    if (!(radius >= 0)) return {};
    w.SyncAll();
    // A radius of 0 is allowed and becomes a tiny sphere, which acts as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    OverlapCallback cb(&probe, layerMask, triggers);
    w.world->contactTest(&probe, cb);
    // Sorting by serial puts repeats side by side, which std::unique needs, and returns the
    // colliders oldest first.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderBody* b : cb.found) out.push_back(b->collider);
    return out;
}

}  // namespace engine
