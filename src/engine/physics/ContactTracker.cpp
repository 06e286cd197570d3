// SPDX-License-Identifier: MIT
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

// One merge of this pass's touches with last pass's pairs: carried pairs keep what they were told,
// new pairs wait for their enter, pairs left over are gone.
void ContactTracker::Pass(std::vector<Touch>& touching) {
    auto key = [](const Touch& t) { return Key{t.a->serial, t.b->serial}; };
    std::sort(touching.begin(), touching.end(), [&](const Touch& x, const Touch& y) {
        return key(x) != key(y) ? key(x) < key(y) : x.time < y.time;
    });
    // Taken from the scratch lists and handed back emptied, so that passes reuse their storage.
    std::vector<Pair> gone = std::move(gone_);
    std::vector<Fresh> fresh = std::move(fresh_);
    gone.clear();
    fresh.clear();
    next_.clear();
    auto old = pairs_.begin();
    auto leave = [&](Pair& p) {
        if (p.trigger && (p.toldA || p.toldB)) gone.push_back(std::move(p));
    };
    for (const Touch& t : touching) {
        Key k = key(t);
        if (!next_.empty() && next_.back().key == k) continue;  // the earliest meeting wins
        for (; old != pairs_.end() && old->key < k; ++old) leave(*old);
        if (old != pairs_.end() && old->key == k) {
            next_.push_back(std::move(*old++));
        } else {
            next_.push_back(Pair{k, t.a->collider, t.b->collider, t.time, t.a->trigger() || t.b->trigger()});
        }
        if (!next_.back().entered) fresh.push_back(Fresh{k, t.time});
    }
    for (; old != pairs_.end(); ++old) leave(*old);
    std::swap(pairs_, next_);
    for (const Pair& p : gone) Exit(p);
    DeliverEnters(fresh);
    gone.clear();
    fresh.clear();
    gone_ = std::move(gone);
    fresh_ = std::move(fresh);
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

void ContactTracker::DeliverEnters(std::vector<Fresh>& fresh) {
    std::stable_sort(fresh.begin(), fresh.end(), [](const Fresh& x, const Fresh& y) { return x.time < y.time; });
    for (const Fresh& f : fresh) {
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
