// SPDX-License-Identifier: MIT
#include "game/battle/SeeThroughWall.h"

#include "game/battle/GameController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAimHeight = 0.9f;  // a character's middle; the feet and head follow from it
constexpr float kShadowDepth = 3;   // how far behind a wall the follow camera loses sight of the ground

// On the ground, from the footprint of a box of `size` standing on `base`.
float FlatDistance(Vector3 p, Vector3 base, Vector3 size) {
    const float dx = std::max(std::abs(p.x - base.x) - size.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(p.z - base.z) - size.z * 0.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void SeeThroughWall::SetController(GameController* controller) { controller_ = controller; }

void SeeThroughWall::Start() {
    if (body) solid_ = body->material();
}

// Most walls stand far from the fight: they are told so before the camera is looked up.
void SeeThroughWall::LateUpdate() {
    const Transform* archer = ArcherNearby();
    if (!archer) {
        if (seeThrough_) Show(false);  // a solid wall stays as it is: most walls, most frames
        return;
    }
    Camera* camera = Camera::main();
    const bool follow = camera && !camera->orthographic;
    Show(follow && HidesTheFight(camera->transform()->position(), archer->position()));
}

// The archer, when it is close enough for this wall to hide it or a zombie near it.
const Transform* SeeThroughWall::ArcherNearby() const {
    const GameController* gc = controller_.Get();
    Transform* archer = gc ? gc->sceneData().archer.Get() : nullptr;
    if (!archer || !archer->gameObject()->activeInHierarchy()) return nullptr;
    const float away = FlatDistance(archer->position(), transform()->position(), size);
    return away > kNearArcher + kShadowDepth ? nullptr : archer;
}

bool SeeThroughWall::HidesTheFight(Vector3 eye, Vector3 at) const {
    const GameController* gc = controller_.Get();
    auto hidden = [&](Vector3 p) { return Blocks(eye, p + Vector3(0, kAimHeight, 0)) || Blocks(eye, p); };
    if (hidden(at)) return true;
    for (const Ref<Transform>& zombie : gc->enemys()) {
        const Transform* t = zombie.Get();
        if (!t) continue;
        const Vector3 z = t->position();
        if (Math::Distance(z, at) < kNearArcher && hidden(z)) return true;
    }
    return false;
}

// The slab test against the box, in world axes: arena walls are never turned.
bool SeeThroughWall::Blocks(Vector3 from, Vector3 to) const {
    const Vector3 base = transform()->position();
    const Vector3 lo = base - Vector3(size.x * 0.5f, 0, size.z * 0.5f);
    const Vector3 hi = base + Vector3(size.x * 0.5f, size.y, size.z * 0.5f);
    const Vector3 d = to - from;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - from[axis]) / d[axis], t1 = (hi[axis] - from[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

void SeeThroughWall::Show(bool seeThrough) {
    if (!body || seeThrough == seeThrough_) return;
    seeThrough_ = seeThrough;
    Material look = solid_;
    if (seeThrough) look.color.a = kSeeThroughAlpha;
    body->SetMaterial(look);
}
