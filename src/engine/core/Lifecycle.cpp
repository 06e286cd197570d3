// SPDX-License-Identifier: MIT
// Object and component lifecycle: awake batches, activation, destruction.
#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject* Engine::NewObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    Dispatch::sceneId(*object) = buildSceneId_ >= 0 ? buildSceneId_ : activeSceneId_;
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

void Engine::OnComponentAttached(Component* c) {
    ++treeChanges_;
    if (dynamic_cast<Transform*>(c)) return;  // transforms take no part in the frame
    components_.push_back(c);
    Dispatch::made(*c) = ++componentsMade_;
    if (!awakeBatches_.empty())
        awakeBatches_.back().emplace_back(c);
    else
        AwakeAndEnable(c);
}

// Awake once the object is first active; OnEnable whenever it becomes active and enabled.
void Engine::AwakeAndEnable(Component* c) {
    GameObject* o = c->gameObject();
    if (!o->activeInHierarchy() || Dispatch::destroyQueued(*c)) return;
    if (!Dispatch::awoken(*c)) {
        Dispatch::awoken(*c) = true;
        AwaitStart(c);
        Dispatch::Awake(*c);
    }
    if (c->enabled() && o->activeInHierarchy() && !Dispatch::enabledCalled(*c)) {
        Dispatch::enabledCalled(*c) = true;
        Dispatch::OnEnable(*c);
    }
}

void Engine::FlushBatch(std::vector<Ref<Component>>& batch) {
    auto pending = std::move(batch);
    batch.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get()) AwakeAndEnable(c);
}

// Components built inside a nested build join the enclosing one, so that a scene's Awake
// calls all happen together once the scene is complete.
void Engine::EndBatch() {
    auto batch = std::move(awakeBatches_.back());
    awakeBatches_.pop_back();
    if (!awakeBatches_.empty()) {
        auto& outer = awakeBatches_.back();
        outer.insert(outer.end(), batch.begin(), batch.end());
        return;
    }
    FlushBatch(batch);
}

bool Engine::IsInLoadedScene(const GameObject* object) const {
    int id = object->sceneId_;
    return id == 0 || id == activeSceneId_;
}

// Components of a template or scene still being built wake when the build ends, not before.
bool Engine::InAwakeBatch(const Component* c) const {
    for (auto& batch : awakeBatches_)
        for (auto& ref : batch)
            if (ref.Get() == c) return true;
    return false;
}

void Engine::OnActiveChanged(GameObject* object, bool wasActive) {
    bool isActive = object->activeInHierarchy();
    if (wasActive == isActive) return;
    if (isActive)
        ActivateTree(object);
    else
        DeactivateTree(object);
}

void Engine::OnEnabledChanged(Component* c) {
    if (c->enabled()) {
        if (!InAwakeBatch(c)) AwakeAndEnable(c);
    } else if (Dispatch::enabledCalled(*c)) {
        Dispatch::enabledCalled(*c) = false;
        Dispatch::OnDisable(*c);
    }
}

void Engine::ActivateTree(GameObject* object) {
    if (!object->activeInHierarchy()) return;
    std::vector<Ref<Component>> snapshot;
    for (auto& c : Dispatch::components(*object)) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (c && !dynamic_cast<Transform*>(c) && !InAwakeBatch(c)) AwakeAndEnable(c);
    }
    auto children = object->transform()->children();
    for (Transform* child : children)
        if (child->gameObject()->activeSelf()) ActivateTree(child->gameObject());
}

// Deactivation disables every component of the tree and ends the routines they own.
void Engine::DeactivateTree(GameObject* object) {
    std::vector<Ref<Component>> snapshot;
    for (auto& c : Dispatch::components(*object)) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c) continue;
        routines_.StopAll(c);
        if (Dispatch::enabledCalled(*c)) {
            Dispatch::enabledCalled(*c) = false;
            Dispatch::OnDisable(*c);
        }
    }
    auto children = object->transform()->children();
    for (Transform* child : children)
        if (child->gameObject()->activeSelf()) DeactivateTree(child->gameObject());
}

namespace {
void MarkTree(GameObject* o) {
    Dispatch::destroyQueued(*o) = true;
    for (auto& c : Dispatch::components(*o)) Dispatch::destroyQueued(*c) = true;
    for (Transform* child : o->transform()->children()) MarkTree(child->gameObject());
}
void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform()->children()) CollectTree(child->gameObject(), out);
}
}  // namespace

void Engine::QueueDestroy(GameObject* object) {
    if (!object || object->destroyQueued_) return;
    MarkTree(object);
    destroyQueue_.emplace_back(object);
    TraceLine("destroy").Str("object", object->name);
}

void Engine::QueueDestroy(GameObject* object, float seconds) {
    if (!object) return;
    if (seconds <= 0) return QueueDestroy(object);
    delayedDestroys_.emplace_back(time_ + seconds, object);
}

void Engine::QueueDestroy(Component* c) {
    if (!c || Dispatch::destroyQueued(*c)) return;
    if (dynamic_cast<Transform*>(c)) return QueueDestroy(c->gameObject());
    Dispatch::destroyQueued(*c) = true;
    componentDestroyQueue_.emplace_back(c);
}

// Destroys queued objects; anything queued by an OnDestroy is handled in the same pass.
void Engine::ProcessDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(o);
    }
    SweepDeleted();
}

// One pass over the lists for every object destroyed in this round, however many: a scene of
// thousands of objects goes in linear time. Nothing walks the lists while objects are destroyed, and
// the finds skip objects whose destruction is queued.
void Engine::SweepDeleted() {
    if (!sweepPending_) return;
    sweepPending_ = false;
    ForgetComponents([](const Component* c) { return Dispatch::sceneId(*c->gameObject()) == -2; });
    std::erase_if(objects_, [](auto& p) { return Dispatch::sceneId(*p) == -2; });
    listsDirty_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
    ++treeChanges_;
    routines_.StopAll(c);
    if (Dispatch::enabledCalled(*c)) {
        Dispatch::enabledCalled(*c) = false;
        Dispatch::OnDisable(*c);
    }
    if (Dispatch::awoken(*c)) Dispatch::OnDestroy(*c);
    ForgetComponents([c](const Component* other) { return other == c; });
    auto& list = Dispatch::components(*c->gameObject());
    std::erase_if(list, [c](auto& p) { return p.get() == c; });
    listsDirty_ = true;
}

void Engine::DestroyNow(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* o : tree)
        for (auto& c : Dispatch::components(*o)) {
            routines_.StopAll(c.get());
            if (Dispatch::enabledCalled(*c)) {
                Dispatch::enabledCalled(*c) = false;
                Dispatch::OnDisable(*c);
            }
        }
    for (GameObject* o : tree)
        for (auto& c : Dispatch::components(*o)) {
            routines_.StopAll(c.get());
            if (Dispatch::awoken(*c)) Dispatch::OnDestroy(*c);
        }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        for (auto& s : systems_) s->OnObjectDeleting(*it);
    root->transform()->SetParent(nullptr, false);
    for (GameObject* o : tree) {
        Dispatch::children(*o->transform()).clear();
        Dispatch::sceneId(*o) = -2;  // marks the object for deletion by SweepDeleted
    }
    sweepPending_ = true;
}

// Nulls the components that go in every list, so that no index moves in the middle of a frame.
void Engine::ForgetComponents(const std::function<bool(const Component*)>& gone) {
    for (Component*& c : components_)
        if (c && gone(c)) c = nullptr;
    for (auto* list : {&unstarted_, &updaters_, &lateUpdaters_})
        for (Entry& e : *list)
            if (e.component && gone(e.component)) e.component = nullptr;
}

size_t Engine::InsertInOrder(std::vector<Entry>& list, Entry entry) {
    auto at = std::upper_bound(list.begin(), list.end(), entry.made,
                               [](std::uint64_t made, const Entry& e) { return made < e.made; });
    return static_cast<size_t>(list.insert(at, entry) - list.begin());
}

// An awoken component waits for its Start in creation order. One made before the start pass under
// way began belongs to that pass, as if it had waited in the list all along: the pass reaches it
// when it stands after the component starting now, and next frame's pass otherwise.
void Engine::AwaitStart(Component* c) {
    const Entry e{Dispatch::made(*c), c};
    const size_t at = InsertInOrder(unstarted_, e);
    if (!startPass_ || e.made > startPass_->madeBefore) return;
    ++startPass_->end;
    if (at <= startPass_->at) ++startPass_->at;  // behind the one starting now: it stays there
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    std::erase(components_, nullptr);
    for (auto* list : {&unstarted_, &updaters_, &lateUpdaters_})
        std::erase_if(*list, [](const Entry& e) { return !e.component; });
    listsDirty_ = false;
}

void Engine::MakePersistent(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectTree(object->transform()->root()->gameObject(), tree);
    for (GameObject* o : tree) Dispatch::sceneId(*o) = 0;
}

}  // namespace engine
