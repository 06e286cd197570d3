// SPDX-License-Identifier: MIT
// The simple clip player: named clips with their own playback speed.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayerRuntime.h"
#include "platform/animation.h"
#include "platform/log.h"

using engine::AnimationSystem;

// Holds the named clips and which one plays, while the animation stage does the advancing and
// posing. Play finds the state here and its clip in the library, then leaves the clip in the
// runtime for the next step. `playing_` is an index, -1 for none, so it stays valid when AddClip
// makes the vector grow.
Animation::Animation(std::vector<std::string> clips, bool playAutomatically)
    : playAutomatically_(playAutomatically), runtime_(std::make_unique<engine::ClipPlayerRuntime>()) {
    for (std::string& c : clips) AddClip(std::move(c));
    if (AnimationSystem* s = AnimationSystem::Find()) s->Register(this);
}

Animation::~Animation() = default;

void Animation::AddClip(std::string clipName) {
    // A repeated name keeps the first state, with its speed and time.
    if ((*this)[clipName]) return;
    states_.push_back({std::move(clipName)});
}

void Animation::OnEnable() {
    // A clip still marked as playing goes on from where it was instead of restarting.
    if (playAutomatically_ && playing_ < 0 && !states_.empty()) Play();
}

bool Animation::Play(std::string_view clipName) {
    if (states_.empty()) return false;
    // An empty name means the first clip added.
    AnimationState* s = clipName.empty() ? &states_.front() : (*this)[clipName];
    if (!s) return false;
    AnimationSystem* system = AnimationSystem::Find();
    const engine::ClipDef* clip = system ? system->library().FindClip(s->name) : nullptr;
    if (!clip) {
        Debug::Log("Animation on \"" + (gameObject() ? gameObject()->name : std::string("?")) + "\": no clip \"" +
                   s->name + "\"");
        return false;
    }
    playing_ = static_cast<int>(s - states_.data());
    s->time = 0;
    // The pose is bound to one clip's parts, so another clip forces a new binding; replaying the
    // same clip keeps it.
    if (runtime_->clip != clip) runtime_->pose.Invalidate();
    runtime_->clip = clip;
    runtime_->fresh = true;
    return true;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::isPlaying() const { return playing_ >= 0; }

bool Animation::IsPlaying(std::string_view clipName) const {
    return playing_ >= 0 && states_[static_cast<size_t>(playing_)].name == clipName;
}

AnimationState* Animation::operator[](std::string_view clipName) {
    for (AnimationState& s : states_)
        if (s.name == clipName) return &s;
    return nullptr;
}
