// SPDX-License-Identifier: MIT
#include "engine/animation/Pose.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "platform/render.h"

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

// A marker object with nothing on it may be looked up by name, and anything but a mesh (a collider,
// an effect, a script) may be read headless: only a tree of meshes is seen by the picture alone.
bool OnlyMeshes(const Transform& t) {
    const auto& components = t.gameObject()->components();
    if (components.size() != 2) return false;  // its transform and one mesh
    for (const auto& c : components) {
        const Component& component = *c;
        if (&component != &t && typeid(component) != typeid(MeshRenderer)) return false;
    }
    for (const Transform* child : t.children())
        if (!OnlyMeshes(*child)) return false;
    return true;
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
    PoseSkipped();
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
    headless_ = Engine::Exists() && Engine::Current().headless();
    if (headless_) FindUnseen();
}

// Found again whenever a component or an object was added or removed anywhere since.
void PoseBinding::FindUnseen() {
    unseenAt_ = Engine::Current().treeChanges();
    anyUnseen_ = false;
    for (Part& p : parts_) {
        Transform* t = p.transform.Get();
        p.unseen = t && OnlyMeshes(*t);
        anyUnseen_ = anyUnseen_ || p.unseen;
    }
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

PartPose PoseBinding::Pose(size_t i, const ClipDef* clip, float time, const std::vector<PartPose>* from,
                           float weight) const {
    PartPose p = Sample(i, clip, time);
    if (from) {
        p.position = glm::mix((*from)[i].position, p.position, weight);
        p.rotation = glm::slerp((*from)[i].rotation, p.rotation, weight);
    }
    return p;
}

void PoseBinding::Apply(const ClipDef* clip, float time, const std::vector<PartPose>* from, float weight) {
    bool blend = from && from->size() == parts_.size() && weight < 1.0f;
    if (clip != indexed_ || tracksOf_.size() != parts_.size()) IndexTracks(clip);
    if (headless_ && unseenAt_ != Engine::Current().treeChanges()) FindUnseen();
    if (anyUnseen_) {
        last_.clip = clip;
        last_.time = time;
        last_.weight = weight;
        if (blend)
            last_.from = *from;
        else
            last_.from.clear();
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        Transform* t = part.transform.Get();
        if (!t) continue;
        part.skipped = part.unseen;
        if (part.unseen) continue;
        PartPose p = Pose(i, clip, time, blend ? from : nullptr, weight);
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
    }
}

// Before the parts are bound again, those left unposed take the pose they would stand in.
void PoseBinding::PoseSkipped() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        Transform* t = part.transform.Get();
        if (!t || !part.skipped) continue;
        PartPose p = Pose(i, last_.clip, last_.time, last_.from.empty() ? nullptr : &last_.from, last_.weight);
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        part.skipped = false;
    }
}

std::vector<PartPose> PoseBinding::Capture() const {
    std::vector<PartPose> out;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        Transform* t = p.transform.Get();
        if (t && p.skipped) {
            // What the last Apply would have left on it, as a transform keeps a rotation.
            PartPose would = Pose(i, last_.clip, last_.time, last_.from.empty() ? nullptr : &last_.from, last_.weight);
            out.push_back({would.position, glm::normalize(would.rotation)});
        } else {
            out.push_back(t ? PartPose{t->localPosition(), t->localRotation()} : p.rest);
        }
    }
    return out;
}

}  // namespace engine
