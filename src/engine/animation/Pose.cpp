// SPDX-License-Identifier: MIT
#include "engine/animation/Pose.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Transform* FindDescendant(Transform* at, std::string_view name) {
    for (Transform* c : at->children())
        if (c->gameObject()->name == name) return c;
    for (Transform* c : at->children())
        if (Transform* t = FindDescendant(c, name)) return t;
    return nullptr;
}

Transform* FindPart(Transform* root, const std::string& part) {
    if (part == ".") return root;
    if (part.find('/') != std::string::npos) return root->Find(part);
    return FindDescendant(root, part);
}

// Index of the last key at or before t (0 when t is before the first key).
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

template <class Key>
float Fraction(const std::vector<Key>& keys, size_t i, float t) {
    if (i + 1 >= keys.size()) return 0;
    float span = keys[i + 1].time - keys[i].time;
    return span > 0 ? std::clamp((t - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
}

Quaternion SampleRotation(const std::vector<RotationKey>& keys, float t) {
    size_t i = KeyBefore(keys, t);
    float f = Fraction(keys, i, t);
    return f > 0 ? glm::slerp(keys[i].value, keys[i + 1].value, f) : keys[i].value;
}

Vector3 SamplePosition(const std::vector<PositionKey>& keys, float t) {
    size_t i = KeyBefore(keys, t);
    float f = Fraction(keys, i, t);
    return f > 0 ? glm::mix(keys[i].value, keys[i + 1].value, f) : keys[i].value;
}

}  // namespace

float ClipLocalTime(const ClipDef& clip, double unwrapped) {
    double d = clip.duration;
    if (!clip.loop) return static_cast<float>(std::clamp(unwrapped, 0.0, d));
    double t = std::fmod(std::max(unwrapped, 0.0), d);
    return static_cast<float>(t);
}

// A part bound before keeps its rest pose: by now it may stand in an animated pose.
void PoseBinding::Bind(Transform* root, const std::vector<std::string>& parts) {
    std::vector<Part> old = std::move(parts_);
    parts_.clear();
    for (const std::string& name : parts) {
        Transform* t = FindPart(root, name);
        if (!t) continue;
        auto known = std::find_if(old.begin(), old.end(), [t](const Part& p) { return p.transform == t; });
        PartPose rest = known != old.end() ? known->rest : PartPose{t->localPosition(), t->localRotation()};
        parts_.push_back({name, t, rest});
    }
    bound_ = true;
    indexed_ = nullptr;
}

void PoseBinding::IndexTracks(const ClipDef* clip) {
    indexed_ = clip;
    tracksOf_.assign(parts_.size(), {});
    if (!clip) return;
    for (size_t i = 0; i < parts_.size(); ++i)
        for (const TrackDef& track : clip->tracks)
            if (track.part == parts_[i].name) tracksOf_[i].push_back(&track);
}

PartPose PoseBinding::Sample(size_t i, const ClipDef* clip, float time) const {
    const Part& part = parts_[i];
    PartPose pose = part.rest;
    if (!clip) return pose;
    for (const TrackDef* track : tracksOf_[i]) {
        if (!track->rotation.empty()) pose.rotation = part.rest.rotation * SampleRotation(track->rotation, time);
        if (!track->position.empty()) pose.position = part.rest.position + SamplePosition(track->position, time);
    }
    return pose;
}

void PoseBinding::Apply(const ClipDef* clip, float time, const std::vector<PartPose>* from, float weight) {
    bool blend = from && from->size() == parts_.size() && weight < 1.0f;
    if (clip != indexed_ || tracksOf_.size() != parts_.size()) IndexTracks(clip);
    for (size_t i = 0; i < parts_.size(); ++i) {
        Transform* t = parts_[i].transform.Get();
        if (!t) continue;
        PartPose p = Sample(i, clip, time);
        if (blend) {
            p.position = glm::mix((*from)[i].position, p.position, weight);
            p.rotation = glm::slerp((*from)[i].rotation, p.rotation, weight);
        }
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
    }
}

std::vector<PartPose> PoseBinding::Capture() const {
    std::vector<PartPose> out;
    for (const Part& p : parts_) {
        Transform* t = p.transform.Get();
        out.push_back(t ? PartPose{t->localPosition(), t->localRotation()} : p.rest);
    }
    return out;
}

}  // namespace engine
