// SPDX-License-Identifier: MIT
// The collision world: bodies join and leave with their colliders, follow their transforms, and
// once a frame the contact pass finds what touches.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/WorldImpl.h"

namespace engine {
namespace {

// A pair that touched last pass keeps touching up to this gap, so resting contacts do not flicker.
constexpr float kStayGap = 0.02f;

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, about 4 MB written up
// front; a battle keeps far fewer pairs, and past the pool Bullet allocates the rest one by one.
constexpr int kPooledPairs = 256;

// A moving body's broad-phase box reaches ahead of it by this many half-sizes, so a walking zombie
// re-enters the tree (and tests it for new pairs) every few frames rather than every frame. Pairs
// made early find no contact until the shapes are close, as before.
constexpr float kBoundsLookAhead = 1.0f;

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
    return info;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = ColliderBody::Of(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = ColliderBody::Of(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && a->owner != b->owner && !quiet.Quiet(*a, *b);
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    config = std::make_unique<btDefaultCollisionConfiguration>(SmallPools());
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->setVelocityPrediction(kBoundsLookAhead);
    world = std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
    world->setForceUpdateAllAabbs(false);  // static bodies update their bounds when moved, not every pass
    world->getPairCache()->setOverlapFilterCallback(&filter);
}

// Bodies leave before the world goes (Bullet crashes otherwise).
PhysicsWorld::Impl::~Impl() {
    for (auto& body : bodies) {
        world->removeCollisionObject(&body->object);
        body->collider->body_ = nullptr;
    }
    bodies.clear();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.body_) return;
    ++changes_;
    auto body = std::make_unique<ColliderBody>();
    body->collider = &collider;
    body->owner = collider.gameObject();
    body->serial = impl_->nextSerial++;
    body->mover = collider.isTrigger || dynamic_cast<CharacterController*>(&collider);
    body->index = impl_->bodies.size();
    collider.body_ = body.get();
    impl_->Rebuild(*body);
    Transform* t = collider.transform();
    body->position = t->TransformPoint(collider.center());
    body->rotation = t->rotation();
    body->poseVersion = t->poseVersion();
    body->object.setWorldTransform(ToBullet(body->position, body->rotation));
    body->passPose = body->object.getWorldTransform();
    impl_->Insert(*body);
    impl_->bodies.push_back(std::move(body));
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
    ColliderBody* body = collider.body_;
    if (!body) return;
    ++changes_;
    impl_->world->removeCollisionObject(&body->object);
    collider.body_ = nullptr;
    auto& list = impl_->bodies;
    size_t at = body->index;
    std::unique_ptr<ColliderBody> owned = std::move(list[at]);
    if (at + 1 != list.size()) {
        list[at] = std::move(list.back());
        list[at]->index = at;
    }
    list.pop_back();
    // Exits are told after the body is out, so a hook that queries the world no longer sees it.
    impl_->contacts.Leave(*owned, notify);
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    ++changes_;
    if (collider.body_) impl_->Sync(*collider.body_);
}

std::pair<Vector3, Vector3> PhysicsWorld::Bounds(const Collider& collider) const {
    btVector3 lo, hi;
    collider.body_->object.getCollisionShape()->getAabb(collider.body_->object.getWorldTransform(), lo, hi);
    return {FromBullet(lo), FromBullet(hi)};
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<ColliderBody*> sorted;
    for (auto& b : impl_->bodies) sorted.push_back(b.get());
    std::sort(sorted.begin(), sorted.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    std::vector<Collider*> out;
    for (auto* b : sorted) out.push_back(b->collider);
    return out;
}

void PhysicsWorld::Impl::Insert(ColliderBody& body) {
    body.object.setUserPointer(&body);
    body.layer = body.owner->layer();
    body.object.setActivationState(body.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    int group = body.mover ? kMoverGroup : kStaticGroup;
    int mask = body.mover ? (kMoverGroup | kStaticGroup) : kMoverGroup;
    world->addCollisionObject(&body.object, group, mask);
}

void PhysicsWorld::Impl::Reinsert(ColliderBody& body) {
    world->removeCollisionObject(&body.object);
    Insert(body);
}

// A static body that moves becomes a mover for good; it re-enters the broad phase in the mover group.
void PhysicsWorld::Impl::Promote(ColliderBody& body) {
    body.mover = true;
    Reinsert(body);
}

void PhysicsWorld::Impl::Rebuild(ColliderBody& body) {
    Collider& c = *body.collider;
    body.dimensions = c.dimensions();
    body.center = c.center();
    body.scale = c.transform()->lossyScale();
    std::unique_ptr<btConvexShape> old = std::move(body.shape);
    body.shape = MakeShape(c.shape(), body.dimensions, body.scale);
    body.object.setCollisionShape(body.shape.get());
    if (old && body.object.getBroadphaseHandle()) {
        // Cached pair algorithms may hold the old shape: drop them before it goes.
        world->getPairCache()->cleanProxyFromPairs(body.object.getBroadphaseHandle(), dispatcher.get());
        world->updateSingleAabb(&body.object);
    }
}

void PhysicsWorld::Impl::Sync(ColliderBody& body, bool bounds) {
    Collider& c = *body.collider;
    Transform* t = c.transform();
    // Most bodies stand still: an unchanged pose and shape leave only the flags to look at.
    if (t->poseVersion() == body.poseVersion && c.dimensions() == body.dimensions && c.center() == body.center) {
        if (!body.mover && c.isTrigger) Promote(body);
        if (body.layer != body.owner->layer()) Reinsert(body);
        return;
    }
    body.poseVersion = t->poseVersion();
    Vector3 scale = t->lossyScale();
    if (c.dimensions() != body.dimensions || scale != body.scale) Rebuild(body);
    Vector3 position = t->TransformPoint(c.center());
    Quaternion rotation = t->rotation();
    if (!body.mover && c.isTrigger) Promote(body);  // made a trigger after it joined the world
    if (body.layer != body.owner->layer()) Reinsert(body);  // its pairs follow the new layer's quiet pairs
    if (position == body.position && rotation == body.rotation && c.center() == body.center) return;
    body.position = position;
    body.rotation = rotation;
    body.center = c.center();
    body.object.setWorldTransform(ToBullet(position, rotation));
    if (!body.mover)
        Promote(body);  // re-entering the broad phase takes in the new bounds
    else if (bounds)
        world->updateSingleAabb(&body.object);
}

void PhysicsWorld::SetLayersQuiet(int a, int b, bool quiet) {
    Impl& w = *impl_;
    if (a < 0 || a > 31 || b < 0 || b > 31 || w.quiet.Quiet(a, b) == quiet) return;
    auto flip = [&](int row, int column) { w.quiet.rows[static_cast<size_t>(row)] ^= 1u << column; };
    flip(a, b);
    if (a != b) flip(b, a);
    // Bodies on either layer re-enter the broad phase: pairs now quiet go, pairs now heard are made.
    for (auto& body : w.bodies)
        if (body->layer == a || body->layer == b) w.Reinsert(*body);
}

bool PhysicsWorld::LayersQuiet(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && impl_->quiet.Quiet(a, b);
}

void PhysicsWorld::Impl::SyncAll(bool bounds) {
    for (size_t i = 0; i < bodies.size(); ++i) Sync(*bodies[i], bounds);
}

void PhysicsWorld::Impl::CollectTouching(std::vector<ContactTracker::Touch>& out) {
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        float gap = m->getContactPoint(0).getDistance();
        for (int j = 1; j < m->getNumContacts(); ++j) gap = std::min(gap, m->getContactPoint(j).getDistance());
        auto* a = ColliderBody::Of(m->getBody0());
        auto* b = ColliderBody::Of(m->getBody1());
        if (gap <= 0 || (gap <= kStayGap && contacts.WasTouching(*a, *b))) out.push_back(ContactTracker::Ordered(a, b, 1.0f));
    }
}

void PhysicsWorld::StepPhysics() {
    Impl& w = *impl_;
    w.SyncAll(false);
    w.world->performDiscreteCollisionDetection();
    std::vector<ContactTracker::Touch>& touching = w.touching;
    touching.clear();
    w.CollectTouching(touching);
    w.CollectSweeps(touching);
    for (auto& body : w.bodies) {
        body->passPose = body->object.getWorldTransform();
        body->sweepable = true;
    }
    w.contacts.Pass(touching);
}

}  // namespace engine
