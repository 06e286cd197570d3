// SPDX-License-Identifier: MIT
#pragma once
// The engine's access to the protected hooks of components and the private state of objects.

#include <array>
#include <vector>

#include "platform/scene.h"

namespace engine {

struct Dispatch {
    static void Awake(Component& c) { c.Awake(); }
    static void OnEnable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.Start(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void OnDisable(Component& c) { c.OnDisable(); }
    static void OnDestroy(Component& c) { c.OnDestroy(); }
    static void OnApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    static void OnTriggerEnter(Component& c, Collider* other) { c.OnTriggerEnter(other); }
    static void OnTriggerExit(Component& c, Collider* other) { c.OnTriggerExit(other); }
    static void OnCollisionEnter(Component& c, Collider* other) { c.OnCollisionEnter(other); }

    /// Delivers a contact hook to every awake component of an object, over a snapshot.
    template <class Hook>
    static void ToObject(GameObject* object, Hook&& hook) {
        if (!object) return;
        // The components as they were when the call began; an object rarely has more than a few,
        // so the list lives on the stack and a hook costs no allocation.
        constexpr size_t kOnStack = 8;
        const size_t n = object->components_.size();
        if (n > kOnStack) {
            std::vector<Ref<Component>> snapshot;
            for (auto& c : object->components_) snapshot.emplace_back(c.get());
            for (auto& ref : snapshot) Call(ref, hook);
            return;
        }
        std::array<Ref<Component>, kOnStack> snapshot;
        for (size_t i = 0; i < n; ++i) snapshot[i] = object->components_[i].get();
        for (size_t i = 0; i < n; ++i) Call(snapshot[i], hook);
    }
    template <class Hook>
    static void Call(const Ref<Component>& ref, Hook& hook) {
        if (Component* c = ref.Get(); c && c->awoken_ && !c->destroyQueued_) hook(*c);
    }

    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    static bool& enabledCalled(Component& c) { return c.enabledCalled_; }
    static bool updates(const Component& c) { return c.updates_; }
    static bool lateUpdates(const Component& c) { return c.lateUpdates_; }
    static bool& destroyQueued(Component& c) { return c.destroyQueued_; }
    static std::uint64_t& made(Component& c) { return c.made_; }
    static bool& destroyQueued(GameObject& o) { return o.destroyQueued_; }
    static int& sceneId(GameObject& o) { return o.sceneId_; }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& o) { return o.components_; }
    static std::vector<Transform*>& children(Transform& t) { return t.children_; }
    static Transform*& parent(Transform& t) { return t.parent_; }
};

}  // namespace engine
