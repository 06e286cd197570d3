// SPDX-License-Identifier: MIT
#include "engine/animation/AnimatorRuntime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "platform/log.h"

namespace engine {
namespace {

// Event times are compared with a little slack, so that a step landing a rounding error short of
// an event still fires it in the frame that reaches it, and the next step does not fire it again.
constexpr double kSlack = 1e-6;
// The cap counts per event and per call. Loops beyond it are dropped, not deferred, because the
// next call starts at its own `from`.
constexpr int kMostLoopsPerStep = 64;  // a very fast, very short loop fires at most this often

}  // namespace

void CollectEvents(const ClipDef& clip, double from, double to, bool fresh, std::vector<DueEvent>& out) {
    // The lower bound is exclusive, so a fresh start moves it a whole second back and an event at
    // time 0 passes. Otherwise both bounds carry the same slack: a step ending at 0.5 fires an
    // event at 0.5, and the step starting there does not.
    double lo = fresh ? from - 1.0 : from + kSlack;
    double hi = to + kSlack;
    // A step that does not advance fires nothing unless it is fresh.
    if (hi <= lo) return;
    size_t first = out.size();
    for (const ClipEventDef& e : clip.events) {
        if (!clip.loop) {
            if (lo < e.time && e.time <= hi) out.push_back({e.time, e.operation});
            continue;
        }
        double d = clip.duration;
        // First loop whose occurrence lies strictly after `lo`. With a duration of 2, an event at
        // 0.5 and a step from 2.4 to 4.6, k starts at 1 and yields 2.5 and 4.5. The floor at 0
        // keeps a fresh `lo` from yielding occurrences before the clip began. The duration is a
        // divisor, so a looping clip needs one above zero.
        double k = std::max(0.0, std::floor((lo - e.time) / d) + 1);
        for (int n = 0; n < kMostLoopsPerStep; ++n, ++k) {
            double at = e.time + k * d;
            if (at > hi) break;
            out.push_back({at, e.operation});
        }
    }
    // Only the appended part is sorted, and events at equal times keep the clip's order.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const DueEvent& a, const DueEvent& b) { return a.time < b.time; });
}

// The controller is kept by pointer, so it must outlive its use here. Invalidating the pose makes
// the next Step bind the new parts and apply the first state's activation.
void AnimatorRuntime::SetController(const ControllerDef* controller) {
    def_ = controller;
    values_.clear();
    if (def_)
        for (const ParamDef& p : def_->parameters) values_.push_back(p.defaultValue);
    state_ = 0;
    time_ = 0;
    fresh_ = true;
    fadeFrom_.clear();
    fadeDuration_ = 0;
    pose_.Invalidate();
}

// Every type is stored as a float. A trigger set here stays set until a transition that tests it
// is taken.
AnimatorRuntime::SetResult AnimatorRuntime::Set(std::string_view name, ParamType type, float value) {
    int i = def_ ? def_->FindParam(name) : -1;
    if (i < 0) return SetResult::Unknown;
    if (def_->parameters[static_cast<size_t>(i)].type != type) return SetResult::WrongType;
    values_[static_cast<size_t>(i)] = value;
    return SetResult::Done;
}

std::optional<float> AnimatorRuntime::Get(std::string_view name, ParamType type) const {
    int i = def_ ? def_->FindParam(name) : -1;
    if (i < 0 || def_->parameters[static_cast<size_t>(i)].type != type) return std::nullopt;
    return values_[static_cast<size_t>(i)];
}

// Null only without a controller; the index starts at 0, so a controller needs at least one state.
const StateDef* AnimatorRuntime::state() const { return def_ ? &def_->states[static_cast<size_t>(state_)] : nullptr; }

double AnimatorRuntime::ClipLength() const {
    const StateDef* s = state();
    return s && s->clip ? s->clip->duration : 1.0;  // a state without a clip counts seconds
}

float AnimatorRuntime::stateTime() const {
    const StateDef* s = state();
    if (!s) return 0;
    return s->clip ? ClipLocalTime(*s->clip, time_) : static_cast<float>(time_);
}

// Not wrapped: 3 seconds into a 2 second loop gives 1.5, so an exit time above 1 can wait for a
// later loop.
float AnimatorRuntime::normalizedTime() const { return static_cast<float>(time_ / ClipLength()); }

float AnimatorRuntime::Speed() const {
    const StateDef& s = *state();
    float speed = s.speed;
    if (s.speedParam >= 0) {
        float p = values_[static_cast<size_t>(s.speedParam)];
        // An inverse parameter of 2 halves the speed; zero or less stops the clip instead of
        // dividing by zero.
        speed *= s.speedInverse ? (p > 0 ? 1.0f / p : 0.0f) : p;
    }
    return std::max(speed, 0.0f);  // clips never run backwards
}

bool AnimatorRuntime::Holds(const ConditionDef& c) const {
    float v = values_[static_cast<size_t>(c.param)];
    // Equality and the inclusive comparisons get this tolerance, the strict ones do not. At a
    // threshold of 1, a value of 0.99995 satisfies both GreaterEqual and Less.
    constexpr float kEqual = 1e-4f;
    switch (c.op) {
        case CondOp::IsTrue: return v != 0;
        case CondOp::IsFalse: return v == 0;
        case CondOp::Equal: return std::fabs(v - c.threshold) <= kEqual;
        case CondOp::NotEqual: return std::fabs(v - c.threshold) > kEqual;
        case CondOp::Greater: return v > c.threshold;
        case CondOp::Less: return v < c.threshold;
        case CondOp::GreaterEqual: return v >= c.threshold - kEqual;
        case CondOp::LessEqual: return v <= c.threshold + kEqual;
    }
    return false;
}

// The first transition in data order whose source, exit time and conditions all fit is taken;
// the triggers it tested are used up.
void AnimatorRuntime::TakeTransitions(GameObject* owner) {
    for (const TransitionDef& t : def_->transitions) {
        // A negative `from` matches any state except the target itself, which would otherwise
        // restart every step. A transition naming its source may lead back to it.
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (t.exitTime && normalizedTime() + kSlack < *t.exitTime) continue;
        // An empty condition list passes, so a transition can depend on exit time alone.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](auto& c) { return Holds(c); })) continue;
        // Triggers are cleared only once the whole transition fits; a failed test leaves them set
        // for a later step.
        for (const ConditionDef& c : t.conditions)
            if (def_->parameters[static_cast<size_t>(c.param)].type == ParamType::Trigger)
                values_[static_cast<size_t>(c.param)] = 0;
        Enter(owner, t.to, t.duration);
        return;
    }
}

void AnimatorRuntime::Enter(GameObject* owner, int state, float fade) {
    // The capture takes the pose as it stands, even halfway through another fade, so an
    // interrupted fade continues without a jump. An empty vector means no fade.
    fadeFrom_ = fade > 0 ? pose_.Capture() : std::vector<PartPose>{};
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
    state_ = state;
    time_ = 0;
    fresh_ = true;
    ApplyActivation(owner);
    TraceLine("anim.state").Str("object", owner->name).Str("state", def_->states[static_cast<size_t>(state)].name);
}

// Every object some state shows is active exactly while a state that lists it is current.
void AnimatorRuntime::ApplyActivation(GameObject* owner) const {
    const std::vector<std::string>& shown = state()->activate;
    for (const std::string& path : def_->activated)
        if (Transform* t = owner->transform()->Find(path))
            t->gameObject()->SetActive(std::find(shown.begin(), shown.end(), path) != shown.end());
}

// Called when the model is bound and when a build is checked at start, not on every state change.
void AnimatorRuntime::CheckShown(GameObject* owner) const {
    if (!def_) return;
    for (const std::string& path : def_->activated)
        if (!owner->transform()->Find(path))
            Engine::Current().UnknownName("animators.json: controllers: \"" + def_->name + "\" shows \"" + path +
                                              "\", which \"" + owner->name + "\" does not hold",
                                          "it is not shown");
}

std::vector<DueEvent> AnimatorRuntime::Step(GameObject* owner, float dt) {
    std::vector<DueEvent> due;
    if (!def_) return due;
    // Binding comes before transitions because Enter captures from the bound parts. Activation is
    // applied here because the first state is never passed to Enter.
    if (!pose_.bound()) {
        pose_.Bind(owner->transform(), def_->parts);
        CheckShown(owner);
        ApplyActivation(owner);
    }
    TakeTransitions(owner);
    // Read after the transition, so a newly entered state already advances by this step's `dt`.
    const StateDef& s = *state();
    double from = time_;
    time_ += static_cast<double>(dt) * Speed();
    if (s.clip) CollectEvents(*s.clip, from, time_, fresh_, due);
    fresh_ = false;
    float weight = 1;
    if (!fadeFrom_.empty()) {
        fadeElapsed_ += dt;
        // With a fade of 0.2 seconds, 0.05 elapsed gives a weight of 0.25: a quarter new pose,
        // three quarters captured.
        weight = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    }
    // Without a clip the parts go to their rest pose, still blended while a fade runs.
    pose_.Apply(s.clip, s.clip ? ClipLocalTime(*s.clip, time_) : 0.0f, &fadeFrom_, weight);
    if (weight >= 1) fadeFrom_.clear();
    return due;
}

}  // namespace engine
