// SPDX-License-Identifier: MIT
#pragma once
// The live side of an Animator: parameter values, the current state and its clip time, the bound
// model parts and the cross-fade. Stepped by the AnimationSystem in the animation stage.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationData.h"
#include "engine/animation/Pose.h"

namespace engine {

/// One clip event due in this step, in time order.
struct DueEvent {
    double time = 0;
    std::string operation;
};

/// Appends the events of `clip` that fall in the clip time (from, to]; with `fresh` the interval is
/// closed at `from`, so that events at the very start of a clip fire too. A looping clip yields an
/// event once per loop the interval covers.
void CollectEvents(const ClipDef& clip, double from, double to, bool fresh, std::vector<DueEvent>& out);

class AnimatorRuntime {
public:
    enum class SetResult { Done, Unknown, WrongType };

    /// Takes a controller (or none): defaults for every parameter, the first state, rest pose.
    void SetController(const ControllerDef* controller);
    const ControllerDef* controller() const { return def_; }

    SetResult Set(std::string_view name, ParamType type, float value);
    /// The value of a parameter of this type, or nothing when there is none.
    std::optional<float> Get(std::string_view name, ParamType type) const;
    bool Has(std::string_view name) const { return def_ && def_->FindParam(name) >= 0; }
    /// Whether to log about this name (true once per name).
    bool FirstWarning(std::string_view name) { return warned_.emplace(name).second; }

    const StateDef* state() const;
    float stateTime() const;
    float normalizedTime() const;

    /// Takes at most one transition, advances the clip by `dt` × the state's speed, poses the model
    /// under `root` and returns the events that fell in the step.
    std::vector<DueEvent> Step(GameObject* owner, float dt);
    void Rebind() { pose_.Invalidate(); }
    /// Reports (Engine::UnknownName) each object a state shows that `owner` does not hold.
    void CheckShown(GameObject* owner) const;

private:
    bool Holds(const ConditionDef& c) const;
    void TakeTransitions(GameObject* owner);
    void Enter(GameObject* owner, int state, float fade);
    void ApplyActivation(GameObject* owner) const;
    float Speed() const;
    double ClipLength() const;

    const ControllerDef* def_ = nullptr;
    std::vector<float> values_;
    int state_ = 0;
    double time_ = 0;  // clip time since the state began, loops not wrapped
    bool fresh_ = true;
    PoseBinding pose_;
    std::vector<PartPose> fadeFrom_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
