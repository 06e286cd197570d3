#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/physics/ColliderBody.h"

namespace engine {
namespace {

enum class Hook { TriggerEnter, TriggerExit, CollisionEnter };

// Calls one contact hook on every component of `self`'s object, unless that object is inactive or
// being destroyed.
void Deliver(Collider* self, Collider* other, Hook hook) {
    GameObject* o = self->gameObject();
    if (!o || !o->activeInHierarchy() || o->destroyed()) return;
    Dispatch::ToObject(o, [&](Component& c) {
        switch (hook) {
            case Hook::TriggerEnter: Dispatch::OnTriggerEnter(c, other); break;
            case Hook::TriggerExit: Dispatch::OnTriggerExit(c, other); break;
            case Hook::CollisionEnter: Dispatch::OnCollisionEnter(c, other); break;
        }
    });
}

void DeliverOne(const Ref<Collider>& self, const Ref<Collider>& other, Hook hook) {
    if (Collider* x = self.Get(); x && other.Get()) Deliver(x, other.Get(), hook);
}

}  // namespace

ContactTracker::Touch ContactTracker::Ordered(ColliderBody* x, ColliderBody* y, float time) {
    if (x->serial > y->serial) std::swap(x, y);
    return Touch{x, y, time};
}

ContactTracker::Pair* ContactTracker::Find(Key key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, const Key& k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

bool ContactTracker::WasTouching(const ColliderBody& a, const ColliderBody& b) const {
    Key key = a.serial < b.serial ? Key{a.serial, b.serial} : Key{b.serial, a.serial};
    return std::binary_search(pairs_.begin(), pairs_.end(), Pair{key},
                              [](const Pair& p, const Pair& q) { return p.key < q.key; });
}

void ContactTracker::Pass(std::vector<Touch>& touching) {
    auto key = [](const Touch& t) { return Key{t.a->serial, t.b->serial}; };
    std::sort(touching.begin(), touching.end(), [&](const Touch& x, const Touch& y) {
        return key(x) != key(y) ? key(x) < key(y) : x.time < y.time;
    });
    std::vector<Pair> next;
    next.reserve(touching.size());
    for (const Touch& t : touching) {
        if (!next.empty() && next.back().key == key(t)) continue;  // the earliest meeting wins
        Pair p{key(t), t.a->collider, t.b->collider, t.time, t.a->trigger() || t.b->trigger()};
        if (const Pair* old = Find(p.key)) {
            p.entered = old->entered;
            p.toldA = old->toldA;
            p.toldB = old->toldB;
        }
        next.push_back(std::move(p));
    }
    std::vector<Pair> gone;
    std::set_difference(pairs_.begin(), pairs_.end(), next.begin(), next.end(), std::back_inserter(gone),
                        [](const Pair& p, const Pair& q) { return p.key < q.key; });
    std::vector<Pair> fresh;
    for (const Pair& p : next)
        if (!p.entered) fresh.push_back(p);
    pairs_ = std::move(next);
    for (const Pair& p : gone) Exit(p);
    DeliverEnters(fresh);
}

void ContactTracker::Exit(const Pair& p) {
    if (!p.trigger) return;
    if (p.toldA) DeliverOne(p.a, p.b, Hook::TriggerExit);
    if (p.toldB) DeliverOne(p.b, p.a, Hook::TriggerExit);
}

// Each side is told in turn; a hook of the first may end the pair before the second hears of it.
void ContactTracker::Enter(Key key) {
    Hook hook = Hook::CollisionEnter;
    for (int side = 0; side < 2; ++side) {
        Pair* p = Find(key);
        if (!p) return;
        Collider* a = p->a.Get();
        Collider* b = p->b.Get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) return;
        if (p->trigger) hook = Hook::TriggerEnter;
        (side == 0 ? p->toldA : p->toldB) = true;
        Ref<Collider> self = side == 0 ? p->a : p->b;  // `p` may move while the hooks run
        Ref<Collider> other = side == 0 ? p->b : p->a;
        DeliverOne(self, other, hook);
    }
}

void ContactTracker::DeliverEnters(std::vector<Pair>& fresh) {
    std::stable_sort(fresh.begin(), fresh.end(), [](const Pair& x, const Pair& y) { return x.time < y.time; });
    for (const Pair& f : fresh) {
        Pair* p = Find(f.key);
        if (!p || p->entered) continue;  // left the world during an earlier hook of this pass
        p->entered = true;
        Enter(f.key);
    }
}

void ContactTracker::Leave(const ColliderBody& body, bool notify) {
    std::vector<Pair> leaving;
    std::erase_if(pairs_, [&](Pair& p) {
        if (p.key.first != body.serial && p.key.second != body.serial) return false;
        leaving.push_back(std::move(p));
        return true;
    });
    if (!notify) return;
    for (const Pair& p : leaving) Exit(p);
}

}  // namespace engine
