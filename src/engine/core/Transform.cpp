// SPDX-License-Identifier: MIT
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "platform/scene.h"

namespace {
// Keeps a tree of transforms in which each one stores its pose relative to its parent and works
// out its world pose on demand. Setters here change the local values and call MarkMoved, which
// flags the transform and its descendants; a later read goes through UpdateWorld, which refreshes
// the ancestors first and caches the result. A local value changed without MarkMoved would leave
// old world values in that cache. SetParent relinks the tree and then brings the active state, the
// scene id and the engine up to date.
void SetSceneOfTree(Transform& t, int sceneId) {
    engine::Dispatch::sceneId(*t.gameObject()) = sceneId;
    for (Transform* child : t.children()) SetSceneOfTree(*child, sceneId);
}
}  // namespace

// A descendant already marked was not worked out since, so its version moved on with that mark.
void Transform::MarkMoved() {
    ++poseVersion_;
    // UpdateWorld clears a child's flag only after its parent's, so below a marked transform the
    // children are marked too and the walk can stop.
    if (moved_) return;
    moved_ = true;
    for (Transform* child : children_) child->MarkMoved();
}

void Transform::UpdateWorld() const {
    if (!moved_) return;
    // Read from the right: a point is scaled, then rotated, then moved. Another order would let
    // the scale or rotation act on the position as well.
    const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.0f), localScale_);
    if (parent_) {
        // Recursion ends at the first ancestor that is not marked, so only the stale part of the
        // chain is computed.
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Scales multiply per axis and ignore rotation: a parent of 2 and a child of 3 give 6.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    moved_ = false;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkMoved();
}

void Transform::SetRotation(Quaternion world) {
    world = glm::normalize(world);
    // Takes the parent's rotation off the left, so that parent rotation times local rotation gives
    // `world` again.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
    MarkMoved();
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rot) {
    SetPosition(world);
    SetRotation(rot);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction; the rotation then stays as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    localRotation_ = glm::normalize(localRotation_ * Math::Euler(eulerDegrees));
    MarkMoved();
}

Matrix4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    if (!parent_) return localRotation_ * (local * localScale_) + localPosition_;
    UpdateWorld();
    return Vector3(world_ * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost ancestor first, then works down to this one. With local position 1,
    // scale 2 and no rotation, a parent-space x of 5 becomes (5 - 1) / 2 = 2.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 s = localScale_;
    // Keeps a flattened axis from dividing by zero.
    auto safe = [](float v) { return std::abs(v) < 1e-8f ? 1e-8f : v; };
    return (glm::inverse(localRotation_) * (p - localPosition_)) / Vector3(safe(s.x), safe(s.y), safe(s.z));
}

Vector3 Transform::TransformDirection(Vector3 local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose and active state depend on the old parent, so they are read before the links
    // change.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    gameObject()->RefreshActiveTree();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 needs a local
        // 3.
        localScale_ = worldScale / ps;
    }
    MarkMoved();
    // A child belongs to the scene of its root, so it stays or goes with it on a scene load.
    if (parent_) SetSceneOfTree(*this, engine::Dispatch::sceneId(*parent_->gameObject()));
    if (engine::Engine::Exists()) {
        engine::Engine::Current().NoteTreeChanged();
        engine::Engine::Current().OnActiveChanged(gameObject(), wasActive);
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking: with two children "a",
        // "a/b" looks only in the first. An empty path gives this transform itself.
        for (Transform* c : at->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent's cycle check
    // relies on the ancestors being covered. A null ancestor gives false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}
