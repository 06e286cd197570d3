// SPDX-License-Identifier: MIT
#pragma once
// Animation: controllers with parameters, states, transitions and events, and the simple clip player.
//
// Controllers and clips are content (data/animators.json). A controller has typed parameters with
// defaults, states that each play a clip, and transitions between states on parameter conditions.
// Clips pose a model by keyframing the local rotation and position of its parts: child objects found
// by name ("ArmL") or by path ("Model/ArmL") under the animated object. Clip events call an operation
// by name (Component::RegisterOperation) on every component of the animated object that has it.
// A state may list child objects (by path) that are active only while it is the current state:
// that is how screen controllers show and hide panels.
//
// Animators advance in the animation stage of the frame, after the game logic that set their
// parameters; transitions are taken, then the clip advances and its events fire.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace engine {
class AnimatorRuntime;
class ClipPlayerRuntime;
class AnimationSystem;
}

/// A controller asset of animators.json by name, e.g. a template's alternative set of animations.
struct AnimatorController {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AnimatorController&) const = default;
};

/// Whether animators.json, as the animation system read it at start, holds a controller or a clip
/// of this name; false without an animation system.
bool HasAnimatorController(std::string_view name);
bool HasAnimationClip(std::string_view name);

class Animator final : public Component {
public:
    /// `controllerName` names a controller of animators.json; empty: none yet.
    explicit Animator(std::string controllerName = {});
    ~Animator() override;

    /// Swaps the controller: parameters take the new controller's defaults and it enters its first
    /// state. An unknown name leaves the animator without a controller, with one log line.
    void SetController(std::string_view controllerName);
    void SetController(const AnimatorController& controller) { SetController(controller.name); }
    const std::string& controllerName() const { return controllerName_; }

    /// Parameters by name. Setting a name the controller lacks, or with another type, changes
    /// nothing and logs one line per name. Getters give 0 / false for an unknown name.
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    /// A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// The current state's name (empty without a controller) and time in it.
    std::string currentState() const;
    bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
    /// Clip time in seconds (for a looping clip, the time within the current loop).
    float stateTime() const;
    /// Clip time over clip length, counting loops (1.5 = halfway through the second loop).
    float normalizedTime() const;

    /// Looks the model's parts up again (after parts were added or replaced under the object).
    void Rebind();

    // SetEnabled(false) (inherited) freezes the animator: it holds its pose, its clip time stands
    // still and no event fires until it is enabled again. An inactive object behaves the same.

private:
    friend class engine::AnimationSystem;
    engine::AnimatorRuntime& Runtime() const;
    std::string controllerName_;
    mutable std::unique_ptr<engine::AnimatorRuntime> runtime_;
};

/// One clip of a simple player, with its own playback speed.
struct AnimationState {
    std::string name;
    float speed = 1.0f;  // 1: the clip's own pace; 0 holds it
    float time = 0.0f;   // seconds into the clip
};

/// The simple clip player: plays one named clip of animators.json, with no controller around it.
class Animation final : public Component {
public:
    /// `clips` name clips of animators.json; the first one plays from the start when
    /// `playAutomatically` is set.
    explicit Animation(std::vector<std::string> clips = {}, bool playAutomatically = true);
    ~Animation() override;

    void AddClip(std::string clipName);
    /// Plays a clip of this player from its start; empty: the first clip. False if it has no such clip.
    bool Play(std::string_view clipName = {});
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(std::string_view clipName) const;
    /// The state of a clip of this player (speed, time); null if it has no such clip.
    AnimationState* operator[](std::string_view clipName);

protected:
    void OnEnable() override;

private:
    friend class engine::AnimationSystem;
    std::vector<AnimationState> states_;
    int playing_ = -1;
    bool playAutomatically_;
    std::unique_ptr<engine::ClipPlayerRuntime> runtime_;
};
