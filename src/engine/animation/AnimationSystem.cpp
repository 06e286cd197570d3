// SPDX-License-Identifier: MIT
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/ClipPlayerRuntime.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "platform/log.h"

namespace engine {
namespace {

// Steps the registered animators and then the clip players: each is advanced and posed before its
// due events are fired. Events run component code that can create, switch off or destroy animated
// objects, so a source is tested again before each of its events. The lists hold references that
// turn false when their target is gone, and such entries are dropped only after both loops.
bool Runs(Component& c) { return Dispatch::awoken(c) && !Dispatch::destroyQueued(c) && c.isActiveAndEnabled(); }

template <class T>
void DropExpired(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) {
    DataNode root = DataNode::LoadFile(engine.contentDir() / "animators.json");
    library_ = std::make_unique<AnimationLibrary>(root);
    // The game's content checks the controllers and clips it names against this library, so a file
    // without either is refused here, naming the member ("animators.json: controllers: missing").
    root["controllers"];
    root["clips"];
}

AnimationSystem* AnimationSystem::Find() {
    return Engine::Find<AnimationSystem>();
}

// Animators made by an event of this pass (a spawned arrow, say) start in the next frame.
void AnimationSystem::StepAnimation(float dt) {
    // Walks by index because an event may register an animator and make the vector reallocate,
    // which would invalidate iterators.
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i].Get(); a && Runs(*a)) Step(*a, dt);
    for (size_t i = 0, n = players_.size(); i < n; ++i)
        if (Animation* p = players_[i].Get(); p && Runs(*p)) Step(*p, dt);
    DropExpired(animators_);
    DropExpired(players_);
}

void AnimationSystem::CheckBuilt(const std::vector<GameObject*>& built) {
    // Runtime() looks up the controller if nothing has used the animator yet.
    for (GameObject* object : built)
        for (Animator* animator : object->GetComponents<Animator>()) animator->Runtime().CheckShown(object);
}

void AnimationSystem::Step(Animator& animator, float dt) {
    std::vector<DueEvent> due = animator.Runtime().Step(animator.gameObject(), dt);
    for (const DueEvent& e : due) {
        if (!Runs(animator)) break;  // an event switched the animator off: the rest stay unfired
        FireEvent(animator, e.operation);
    }
}

void AnimationSystem::Step(Animation& player, float dt) {
    if (player.playing_ < 0 || !player.runtime_->clip) return;
    ClipPlayerRuntime& rt = *player.runtime_;
    AnimationState& s = player.states_[static_cast<size_t>(player.playing_)];
    const ClipDef& clip = *rt.clip;
    // Binding waits for the first step after Play has changed the clip.
    if (!rt.pose.bound()) {
        std::vector<std::string> parts;
        for (const TrackDef& t : clip.tracks) parts.push_back(t.part);
        rt.pose.Bind(player.transform(), parts);
    }
    double from = s.time;
    // A negative speed counts as 0, so clips never run backwards. From 0.7 with dt 0.1 and speed
    // 2, `to` is 0.9. It may pass the clip's end; ClipLocalTime makes the stored time from it.
    double to = from + static_cast<double>(dt) * std::max(s.speed, 0.0f);
    std::vector<DueEvent> due;
    CollectEvents(clip, from, to, rt.fresh, due);
    rt.fresh = false;
    bool ended = !clip.loop && to >= clip.duration;
    s.time = ClipLocalTime(clip, to);
    rt.pose.Apply(&clip, s.time, nullptr, 1.0f);
    // Cleared before the events fire, so that a handler calling Play starts a clip which this step
    // does not stop again.
    if (ended) player.playing_ = -1;
    for (const DueEvent& e : due) {
        if (!Runs(player)) break;
        FireEvent(player, e.operation);
    }
}

void AnimationSystem::FireEvent(Component& source, const std::string& operation) {
    GameObject* owner = source.gameObject();
    TraceLine("anim.event").Str("object", owner->name).Str("operation", operation);
    bool received = false;
    Dispatch::ToObject(owner, [&](Component& c) {
        // The call stands before `|| received` so that it is made on every component with the
        // operation, even after one has taken it.
        if (c.HasOperation(operation)) received = c.CallOperation(operation) || received;
    });
    // The insert succeeds once per name and operation, which limits the log to one line for the
    // pair.
    if (!received && unreceived_.insert(owner->name + "\n" + operation).second)
        Debug::Log("animation event \"" + operation + "\" on \"" + owner->name + "\": no component has it");
}

}  // namespace engine

bool HasAnimatorController(std::string_view name) {
    auto* system = engine::AnimationSystem::Find();
    // Without a running system every name counts as missing.
    return system && system->library().FindController(name);
}

bool HasAnimationClip(std::string_view name) {
    auto* system = engine::AnimationSystem::Find();
    return system && system->library().FindClip(name);
}
