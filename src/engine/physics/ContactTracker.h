// SPDX-License-Identifier: MIT
#pragma once
// Which colliders touch, frame to frame, and the contact hooks that follow from it.
//
// Each contact pass hands over the pairs touching now; pairs that started touching get
// OnTriggerEnter or OnCollisionEnter, trigger pairs that stopped get OnTriggerExit. Exits go first,
// enters follow in the order of the motion that caused them (a swept arrow meets the nearer zombie
// first). Hooks may disable, deactivate or destroy colliders: pairs are looked up again by key
// before each call, so nothing is delivered for a pair that has gone meanwhile.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics.h"

namespace engine {

struct ColliderBody;

class ContactTracker {
public:
    struct Touch {
        ColliderBody* a = nullptr;  // the older of the two (smaller serial)
        ColliderBody* b = nullptr;
        float time = 1.0f;          // fraction of this frame's motion at which they met
    };

    /// Replaces the touching set with this pass's and delivers exits, then enters.
    void Pass(std::vector<Touch>& touching);
    /// A body leaves the world: its trigger pairs exit at once to the parties still in the scene.
    /// Without `notify` the pairs are dropped silently (the collider is being torn down).
    void Leave(const ColliderBody& body, bool notify);
    bool WasTouching(const ColliderBody& a, const ColliderBody& b) const;
    size_t size() const { return pairs_.size(); }

    static Touch Ordered(ColliderBody* x, ColliderBody* y, float time);

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Key key;
        Ref<Collider> a;
        Ref<Collider> b;
        float time = 1.0f;
        bool trigger = false;
        bool entered = false;   // the enter has begun
        bool toldA = false;     // each side heard its enter, so it is owed an exit
        bool toldB = false;
    };

    struct Fresh {
        Key key;
        float time;
    };

    Pair* Find(Key key);
    void DeliverEnters(std::vector<Fresh>& fresh);
    void Enter(Key key);
    static void Exit(const Pair& p);

    std::vector<Pair> pairs_;  // sorted by key
    std::vector<Pair> next_;   // the next pass's pairs, kept to reuse its storage
    std::vector<Pair> gone_;   // scratch of a pass, likewise
    std::vector<Fresh> fresh_;
};

}  // namespace engine
