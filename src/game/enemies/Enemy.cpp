// SPDX-License-Identifier: MIT
#include "game/enemies/Enemy.h"

#include "game/profile/AudiosManager.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace {
constexpr float kRunAnimationPace = 5;  // the run clip is authored for 5 units per second
constexpr float kAttackReach = 1.5f;    // a swing lands within this many stopping distances
constexpr float kHealDropAbove = 0.9f;  // a draw above this leaves a health pickup
constexpr int kBurnTicks = 10;
constexpr float kBurnTickSeconds = 0.5f;
constexpr float kBurnTickDamage = 10;
constexpr float kFlashSeconds = 0.1f;
constexpr float kHurtBarSeconds = 2;  // an ordinary zombie's bar after its last hit
}  // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

// ---- Creation

void Enemy::Build(const EnemyDef& kind, const Parts& parts) {
    kind_ = kind;
    parts_ = parts;
    health_ = kind.health;
}

void Enemy::Awake() {
    RegisterOperation("ZombieAttack", [this] { ZombieAttack(); });
    agent_ = gameObject()->GetComponent<NavMeshAgent>();
    anim_ = gameObject()->GetComponent<Animator>();
    // About half of the zombies move with the second set of animations.
    if (Random::Range(0, 2) == 1 && anim_ && parts_.zombieAlternative) anim_->SetController(parts_.zombieAlternative);
    if (GameObject* archer = GameObject::FindWithTag("Player")) controller_ = archer->GetComponent<EnemyArcher>();
}

void Enemy::Start() {
    if (EnemyArcher* pc = controller_.Get()) player_ = pc->transform();
    path_ = std::make_unique<NavMeshPath>();
    if (agent_) agent_->speed = kind_.walkspeed;
    if (auto* body = gameObject()->GetComponent<CapsuleCollider>()) bodyRadius_ = body->radius();
    // Bosses show their bar always, ordinary zombies theirs while hurt: both turn it to the camera.
    if (Camera* cam = Camera::main()) tCamera_ = cam->transform();
    startHealth_ = health_;
}

void Enemy::Controller(EnemyBattle* gc) { gameController_ = gc; }

// ---- Every frame

void Enemy::Update() {
    Transform* target = player_.Get();
    if (!target || freezed_ || !agent_) return;
    Vector3 at = target->position();
    if (breaking_) {
        BreakThroughStep();
    } else {
        switch (enemyState_) {
            case EnemyState::Walk: WalkStep(at); break;
            case EnemyState::Run: RunStep(at); break;
            case EnemyState::Attack:
                if (anim_) anim_->SetBool("Attacking", true);
                break;
        }
        // Every state heads for the archer; a walking zombie at its walking speed.
        agent_->SetDestination(at);
        WatchForCutPath(at);
    }
    if (parts_.tCanvas && parts_.tCanvas->gameObject()->activeSelf())
        if (Transform* cam = tCamera_.Get()) parts_.tCanvas->LookAt(cam->position());
}

// The path object holds the status a fresh path to the archer has this frame; its corners are
// not searched for, since nothing walks them.
void Enemy::WalkStep(Vector3 target) {
    path_->status = agent_->PathStatus(target);
    if (path_->status == NavMeshPathStatus::PathComplete || !anim_ || !anim_->GetBool("Running")) return;
    anim_->SetBool("Running", false);
    anim_->SetFloat("Speed", kind_.walkspeed);
    agent_->speed = kind_.walkspeed;
}

void Enemy::RunStep(Vector3 target) {
    agent_->SetDestination(target);
    transform()->LookAt(target);
    if (anim_ && !anim_->GetBool("Running")) {
        anim_->SetBool("Running", true);
        anim_->SetFloat("Speed", kind_.runspeed / kRunAnimationPace);
        agent_->speed = kind_.runspeed;
        agent_->stoppingDistance = kind_.jumpAttackDistance;
    }
    if (Math::Distance(transform()->position(), target) < agent_->stoppingDistance) enemyState_ = EnemyState::Attack;
}

// ---- What others call

void Enemy::Angry() { enemyState_ = EnemyState::Run; }

void Enemy::Hit(float dmg, bool combo) {
    if (combo) {
        if (parts_.ligthEffect) parts_.ligthEffect->SetActive(true);
    } else if (parts_.bloodEffect) {
        Instantiate(parts_.bloodEffect, transform()->position() + Vector3(0, kind_.effectSpawnHeight, 0), transform()->rotation());
    }
    health_ -= dmg;
    SetHealthBar();
    if (!kind_.isBoss && !died_) {
        StopRoutine(hurt_);
        hurt_ = StartRoutine(ShowHurt());
    }
    if (health_ > 0 || kind_.invulnerability)
        enemyState_ = EnemyState::Run;
    else
        Die();
}

void Enemy::FireDamage() {
    if (kind_.isBoss && !fireDamage_ && !kind_.invulnerability) StartRoutine(FireEffect());
}

void Enemy::Freezing(float timer) {
    if (!freezed_) StartRoutine(Freez(timer));
}

void Enemy::Die() {
    if (died_) return;
    died_ = true;
    if (const Template& drop = ChooseDrop())
        Instantiate(drop, transform()->position(), transform()->rotation());
    if (EnemyArcher* pc = controller_.Get()) pc->Target(transform(), TargetAction::Remove);
    if (EnemyBattle* gc = gameController_.Get()) gc->EnemyKilled(transform());
    Destroy(gameObject());
}

// A boss always leaves its death effect; an ordinary zombie by a draw against chanseLimit.
const Template& Enemy::ChooseDrop() const {
    if (kind_.isBoss) return parts_.deathEffect;
    float r = Random::Range(0.0f, 1.0f);
    if (r <= kind_.chanseLimit) return parts_.deathEffect;
    if (r <= kHealDropAbove) return parts_.coinItem;
    return parts_.healItem;
}

void Enemy::ZombieAttack() {
    Transform* target = player_.Get();
    if (!target || !agent_) return;
    if (Math::Distance(transform()->position(), target->position()) >= kAttackReach * agent_->stoppingDistance) return;
    if (EnemyArcher* pc = controller_.Get()) pc->Damage(kind_.damage);
    if (!kind_.isBoss) return;
    if (parts_.hitEffect) parts_.hitEffect->Play();
    AudiosManager::instance()->PlayingSound("Hit");
}

void Enemy::SetHealthBar() {
    if (parts_.healthBar) parts_.healthBar->fillAmount = health_ / startHealth_;
}

// ---- Timed routines

Routine Enemy::FireEffect() {
    fireDamage_ = true;
    if (parts_.fireEffect) parts_.fireEffect->SetActive(true);
    for (int tick = 0; health_ > 0 && tick < kBurnTicks; ++tick) {
        co_await WaitForSeconds(kBurnTickSeconds);
        health_ -= kBurnTickDamage;
        SetHealthBar();
    }
    fireDamage_ = false;
    if (parts_.fireEffect) parts_.fireEffect->SetActive(false);
    if (health_ <= 0) Die();
}

// An ordinary zombie that is hit flashes, and shows its bar until a while after its last hit.
Routine Enemy::ShowHurt() {
    if (parts_.tCanvas) parts_.tCanvas->gameObject()->SetActive(true);
    if (parts_.meshRenderer) parts_.meshRenderer->SetMaterial(parts_.hurtMaterial);
    co_await WaitForSeconds(kFlashSeconds);
    if (parts_.meshRenderer) parts_.meshRenderer->SetMaterial(freezed_ ? parts_.freezedMaterial : parts_.defaultMaterial);
    co_await WaitForSeconds(kHurtBarSeconds - kFlashSeconds);
    if (parts_.tCanvas) parts_.tCanvas->gameObject()->SetActive(false);
}

// Frozen: no speed, the pose held, the icy look; afterwards it always moves at its running speed.
Routine Enemy::Freez(float time) {
    freezed_ = true;
    if (agent_) agent_->speed = 0;
    if (anim_) anim_->SetEnabled(false);
    if (parts_.meshRenderer) parts_.meshRenderer->SetMaterial(parts_.freezedMaterial);
    co_await WaitForSeconds(time);
    if (agent_) agent_->speed = kind_.runspeed;
    if (anim_) anim_->SetEnabled(true);
    freezed_ = false;
    if (parts_.meshRenderer) parts_.meshRenderer->SetMaterial(parts_.defaultMaterial);
}
