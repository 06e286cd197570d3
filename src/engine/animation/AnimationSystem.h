// SPDX-License-Identifier: MIT
#pragma once
// The animation stage: advances every active, enabled Animator and Animation in creation order,
// poses their models and fires their clip events.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationData.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/EngineSystem.h"
#include "platform/animation.h"

namespace engine {

class Engine;

class AnimationSystem final : public EngineSystem {
public:
    /// Reads animators.json from the content folder; a bad file is a DataError.
    explicit AnimationSystem(Engine& engine);
    const AnimationLibrary& library() const { return *library_; }
    /// More clips and controllers, in the form of animators.json (tests, extra content).
    void AddContent(const DataNode& root) { library_->Add(root); }

    void Register(Animator* animator) { animators_.emplace_back(animator); }
    void Register(Animation* player) { players_.emplace_back(player); }
    void StepAnimation(float dt) override;
    /// Every object an animator's states show must be under the animator's object.
    void CheckBuilt(const std::vector<GameObject*>& built) override;

    /// The system of the running engine, or null (no engine, or one built without it).
    static AnimationSystem* Find();

    /// Calls `operation` on every component of the source's object that registered it; when none
    /// has, one log line per object name and operation.
    void FireEvent(Component& source, const std::string& operation);

private:
    void Step(Animator& animator, float dt);
    void Step(Animation& player, float dt);
    std::unique_ptr<AnimationLibrary> library_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> players_;
    std::set<std::string, std::less<>> unreceived_;
};

}  // namespace engine
