// SPDX-License-Identifier: MIT
// A zombie whose way to the archer is cut by blocks. The walkable surface has no way through (it is
// built once, before the fight), so the zombie stands at the end of its partial path. There it leaves
// the surface, shoves into the block in its way until the block breaks, walks through the broken
// block's cell and takes up its path again on the far side.
#include <algorithm>
#include <cmath>

#include "game/enemies/Enemy.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace {
constexpr float kStandingRadius = 0.3f;     // a zombie that stays this near one spot is standing
constexpr float kStandBeforeBreaking = 0.5f;
constexpr float kBlockSearchRadius = 6;     // how far from where it stands a zombie looks for a block
constexpr float kPress = 0.15f;             // how deep a shove presses the body into the block
constexpr float kStandOff = 0.25f;          // the gap between two shoves
constexpr float kShoveSeconds = 0.8f;       // one shove: in, then back out
constexpr float kGapOvershoot = 0.6f;       // past the far face of the broken block, onto the surface
constexpr float kLongestBreakThrough = 20;  // then it goes back to the surface whatever happened

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

Collider* BodyOf(GameObject* block) { return block ? block->GetComponent<Collider>() : nullptr; }

// Straight across a cell: along the block's axis that points most from the zombie to the block.
Vector3 AcrossTheBlock(Vector3 from, Vector3 centre) {
    Vector3 d = centre - from;
    return std::abs(d.x) > std::abs(d.z) ? Vector3(d.x > 0 ? 1 : -1, 0, 0) : Vector3(0, 0, d.z > 0 ? 1 : -1);
}

// What a zombie off the surface must not walk into: anything solid but blocks, zombies and the archer.
bool IsWall(const Collider& c) {
    const GameObject* o = c.gameObject();
    return !c.isTrigger && !o->CompareTag("Obstracle") && !o->CompareTag("Enemy") && !o->CompareTag("Player") &&
           !o->CompareTag("Ground");
}
}  // namespace

// Runs after the state step: only a zombie that stands still with a cut path starts breaking through.
void Enemy::WatchForCutPath(Vector3 target) {
    // The crowd jostles a zombie that stands at the end of its path: watch where it is, not its speed.
    const Vector3 at = transform()->position();
    if (Math::Distance(at, standingAt_) > kStandingRadius) {
        standingAt_ = at;
        standing_ = 0;
        return;
    }
    standing_ += Time::deltaTime();
    if (standing_ < kStandBeforeBreaking) return;
    standing_ = 0;
    // A walking zombie has just computed its path; the others look only now that they stand.
    if (enemyState_ != EnemyState::Walk) path_->status = agent_->PathStatus(target);
    if (path_->status != NavMeshPathStatus::PathPartial) return;
    if (GameObject* block = BlockInTheWay(target)) StartBreakingThrough(block);
}

// The block near the zombie, whole or broken, that lies most on its way to the archer. A broken
// block is in the list too: the surface still has no way through its cell.
GameObject* Enemy::BlockInTheWay(Vector3 target) const {
    const Vector3 at = Flat(transform()->position());
    GameObject* best = nullptr;
    float bestDetour = 0;
    for (GameObject* block : GameObject::FindGameObjectsWithTag("Obstracle")) {
        Vector3 centre = Flat(block->transform()->position());
        if (Math::Distance(at, centre) > kBlockSearchRadius) continue;
        float detour = Math::Distance(at, centre) + Math::Distance(centre, Flat(target));
        if (!best || detour < bestDetour) {
            best = block;
            bestDetour = detour;
        }
    }
    return best;
}

void Enemy::StartBreakingThrough(GameObject* block) {
    const Vector3 at = Flat(transform()->position());
    const Vector3 centre = Flat(block->transform()->position());
    const Vector3 across = AcrossTheBlock(at, centre);
    float halfWidth = 1;
    if (Collider* body = BodyOf(block)) {
        auto [lo, hi] = body->bounds();
        halfWidth = 0.5f * std::abs(glm::dot(hi - lo, across));
    }
    breaking_ = true;
    breakingInto_ = block;
    gapExit_ = centre + across * (halfWidth + bodyRadius_ + kGapOvershoot);
    breakingFor_ = 0;
    shoveClock_ = 0;
    agent_->SetEnabled(false);  // off the surface: it moves itself
}

void Enemy::BreakThroughStep() {
    breakingFor_ += Time::deltaTime();
    Collider* body = BodyOf(breakingInto_.Get());
    if (body && body->inWorld())
        ShoveInto(*body);
    else
        WalkThroughGap();
    if (breaking_ && breakingFor_ > kLongestBreakThrough) EndBreakingThrough();
}

// In until the body presses into the block (each new contact wears it down), back out, and again.
void Enemy::ShoveInto(const Collider& block) {
    const float dt = Time::deltaTime();
    shoveClock_ += dt;
    const bool in = std::fmod(shoveClock_, kShoveSeconds) < kShoveSeconds * 0.5f;
    const Vector3 at = transform()->position();
    auto [lo, hi] = block.bounds();
    const Vector3 face(std::clamp(at.x, lo.x, hi.x), at.y, std::clamp(at.z, lo.z, hi.z));
    const float gap = Math::Distance(at, face);
    if (gap < 1e-4f) return;
    const float want = in ? bodyRadius_ - kPress : bodyRadius_ + kStandOff;
    const float step = std::clamp(gap - want, -agent_->speed * dt, agent_->speed * dt);
    transform()->SetPosition(at + (face - at) / gap * step);
    transform()->LookAt(face);
}

// The block is broken: through its cell to the far side, then back onto the surface.
void Enemy::WalkThroughGap() {
    // A second block behind the first (a row two deep) is shoved in turn; a wall ends the attempt.
    for (Collider* c : TouchingBody()) {
        if (c->gameObject()->CompareTag("Obstracle")) {
            StartBreakingThrough(c->gameObject());
            return;
        }
        if (IsWall(*c)) {
            EndBreakingThrough();
            return;
        }
    }
    const Vector3 at = transform()->position();
    const Vector3 goal(gapExit_.x, at.y, gapExit_.z);
    transform()->SetPosition(Math::MoveTowards(at, goal, agent_->speed * Time::deltaTime()));
    if (Math::Distance(at, goal) > 1e-3f) transform()->LookAt(goal);
    if (Math::Distance(transform()->position(), goal) < 1e-3f) EndBreakingThrough();
}

std::vector<Collider*> Enemy::TouchingBody() const {
    std::vector<Collider*> out;
    Vector3 body = transform()->position() + Vector3(0, bodyRadius_ + 0.5f, 0);
    for (Collider* c : Physics::OverlapSphere(body, bodyRadius_, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        if (c->gameObject() != gameObject()) out.push_back(c);
    return out;
}

void Enemy::EndBreakingThrough() {
    breaking_ = false;
    breakingInto_ = nullptr;
    agent_->SetEnabled(true);  // placed on the nearest point of the surface
}
