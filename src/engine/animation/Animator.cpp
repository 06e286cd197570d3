// SPDX-License-Identifier: MIT
// The Animator component: parameters by name over the runtime that the animation stage steps.
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "platform/animation.h"
#include "platform/log.h"

using engine::AnimationSystem;
using engine::AnimatorRuntime;
using engine::ParamType;

namespace {

// Puts parameter access by name on top of an AnimatorRuntime that the component owns. Setters
// share one helper that traces a change or logs why it was refused; getters fall back to 0, false
// or an empty string. Everything passes through Runtime(), which creates the runtime on first use.
// SetController throws the old one away, so a reference to it must not be kept across that call.
const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Bool: return "bool";
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
        case ParamType::Trigger: return "trigger";
    }
    return "?";
}

std::string OwnerName(const Component& c) { return c.gameObject() ? c.gameObject()->name : std::string("?"); }

}  // namespace

Animator::Animator(std::string controllerName) : controllerName_(std::move(controllerName)) {
    AnimationSystem* s = AnimationSystem::Find();
    // Without a system the animator is not registered, so no stage steps it.
    if (!s) return;
    s->Register(this);
    // In play the lookup waits for the first use; a template or scene being checked must name a real one.
    if (engine::Engine::Current().checking() && !controllerName_.empty() &&
        !s->library().FindController(controllerName_))
        engine::Engine::Current().UnknownName("animators.json: controllers: no animation controller \"" +
                                                  controllerName_ + "\"",
                                              "the animator has no states");
}

Animator::~Animator() = default;

// The controller is looked up on first use, so that an animator made before the scene is complete
// (or in a test without an engine) still gets its parameters.
AnimatorRuntime& Animator::Runtime() const {
    if (runtime_) return *runtime_;
    // Created before the lookup, so a controller that is not found is logged once and not on every
    // later call.
    runtime_ = std::make_unique<AnimatorRuntime>();
    // An empty name is a legal animator without a controller and logs nothing.
    if (controllerName_.empty()) return *runtime_;
    AnimationSystem* s = AnimationSystem::Find();
    const engine::ControllerDef* def = s ? s->library().FindController(controllerName_) : nullptr;
    if (!def) Debug::Log("Animator on \"" + OwnerName(*this) + "\": no animation controller \"" + controllerName_ + "\"");
    runtime_->SetController(def);
    return *runtime_;
}

void Animator::SetController(std::string_view controllerName) {
    // The name is copied before the assignment, so the argument may even be a view of
    // `controllerName_` itself.
    controllerName_ = std::string(controllerName);
    // Parameter values and the current state go with the old runtime.
    runtime_.reset();
    // Built at once, so a wrong name is logged here and not at some later use.
    Runtime();
    engine::TraceLine("anim.controller").Str("object", OwnerName(*this)).Str("controller", controllerName_);
}

namespace {

// Carries every type as a float: true is 1, and a trigger is 1 when set and 0 when reset. `type`
// lets the runtime refuse a setter that does not fit the parameter.
void Set(Animator& a, AnimatorRuntime& rt, std::string_view name, ParamType type, float value) {
    auto result = rt.Set(name, type, value);
    if (result == AnimatorRuntime::SetResult::Done) {
        engine::TraceLine("anim.param").Str("object", OwnerName(a)).Str("name", name).Num("value", value);
        return;
    }
    // Keeps a setter that is called every frame from filling the log; a refused value leaves no
    // trace line either.
    if (!rt.FirstWarning(name)) return;
    Debug::Log("Animator on \"" + OwnerName(a) + "\": " +
               (result == AnimatorRuntime::SetResult::Unknown ? "no parameter \"" : "not a " + std::string(TypeName(type)) + " parameter: \"") +
               std::string(name) + "\" in controller \"" + a.controllerName() + "\"");
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) { Set(*this, Runtime(), name, ParamType::Bool, value ? 1.0f : 0.0f); }
// A float holds whole numbers exactly up to 16777216; beyond that, neighbouring values can merge.
void Animator::SetInteger(std::string_view name, int value) { Set(*this, Runtime(), name, ParamType::Int, static_cast<float>(value)); }
void Animator::SetFloat(std::string_view name, float value) { Set(*this, Runtime(), name, ParamType::Float, value); }
void Animator::SetTrigger(std::string_view name) { Set(*this, Runtime(), name, ParamType::Trigger, 1.0f); }
void Animator::ResetTrigger(std::string_view name) { Set(*this, Runtime(), name, ParamType::Trigger, 0.0f); }

// A missing value reads as false, and nothing is logged here, unlike in the setters.
bool Animator::GetBool(std::string_view name) const { return Runtime().Get(name, ParamType::Bool).value_or(0) != 0; }
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Runtime().Get(name, ParamType::Int).value_or(0));
}
float Animator::GetFloat(std::string_view name) const { return Runtime().Get(name, ParamType::Float).value_or(0); }
bool Animator::HasParameter(std::string_view name) const { return Runtime().Has(name); }

std::string Animator::currentState() const {
    const engine::StateDef* s = Runtime().state();
    // An empty name means that there is no current state, as without a controller.
    return s ? s->name : std::string();
}
float Animator::stateTime() const { return Runtime().stateTime(); }
float Animator::normalizedTime() const { return Runtime().normalizedTime(); }
void Animator::Rebind() { Runtime().Rebind(); }
