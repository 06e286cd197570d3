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

void Enemy::Awake() {
    RegisterOperation("ZombieAttack", [this] { ZombieAttack(); });
    agent = gameObject()->GetComponent<NavMeshAgent>();
    anim = gameObject()->GetComponent<Animator>();
    // About half of the zombies move with the second set of animations.
    if (Random::Range(0, 2) == 1 && anim && zombieAlternative) anim->SetController(zombieAlternative);
    if (GameObject* archer = GameObject::FindWithTag("Player")) controller = archer->GetComponent<EnemyArcher>();
}

void Enemy::Start() {
    if (EnemyArcher* pc = controller.Get()) player = pc->transform();
    path = std::make_unique<NavMeshPath>();
    if (agent) agent->speed = walkspeed;
    if (auto* body = gameObject()->GetComponent<CapsuleCollider>()) bodyRadius_ = body->radius();
    // Bosses show their bar always, ordinary zombies theirs while hurt: both turn it to the camera.
    if (Camera* cam = Camera::main()) tCamera = cam->transform();
    startHealth = health;
}

void Enemy::Controller(EnemyBattle* gc) { gameController = gc; }

// ---- Every frame

void Enemy::Update() {
    Transform* target = player.Get();
    if (!target || freezed || !agent) return;
    Vector3 at = target->position();
    if (breaking_) {
        BreakThroughStep();
    } else {
        switch (enemyState) {
            case EnemyState::Walk: WalkStep(at); break;
            case EnemyState::Run: RunStep(at); break;
            case EnemyState::Attack:
                if (anim) anim->SetBool("Attacking", true);
                break;
        }
        // Every state heads for the archer; a walking zombie at its walking speed.
        agent->SetDestination(at);
        WatchForCutPath(at);
    }
    if (tCanvas && tCanvas->gameObject()->activeSelf())
        if (Transform* cam = tCamera.Get()) tCanvas->LookAt(cam->position());
}

// The path object holds the status a fresh path to the archer has this frame; its corners are
// not searched for, since nothing walks them.
void Enemy::WalkStep(Vector3 target) {
    path->status = agent->PathStatus(target);
    if (path->status == NavMeshPathStatus::PathComplete || !anim || !anim->GetBool("Running")) return;
    anim->SetBool("Running", false);
    anim->SetFloat("Speed", walkspeed);
    agent->speed = walkspeed;
}

void Enemy::RunStep(Vector3 target) {
    agent->SetDestination(target);
    transform()->LookAt(target);
    if (anim && !anim->GetBool("Running")) {
        anim->SetBool("Running", true);
        anim->SetFloat("Speed", runspeed / kRunAnimationPace);
        agent->speed = runspeed;
        agent->stoppingDistance = jumpAttackDistance;
    }
    if (Math::Distance(transform()->position(), target) < agent->stoppingDistance) enemyState = EnemyState::Attack;
}

// ---- What others call

void Enemy::Angry() { enemyState = EnemyState::Run; }

void Enemy::Hit(float dmg, bool combo) {
    if (combo) {
        if (ligthEffect) ligthEffect->SetActive(true);
    } else if (bloodEffect) {
        Instantiate(bloodEffect, transform()->position() + Vector3(0, effectSpawnHeight, 0), transform()->rotation());
    }
    health -= dmg;
    SetHealthBar();
    if (!isBoss && !died) {
        StopRoutine(hurt_);
        hurt_ = StartRoutine(ShowHurt());
    }
    if (health > 0 || invulnerability)
        enemyState = EnemyState::Run;
    else
        Die();
}

void Enemy::FireDamage() {
    if (isBoss && !fireDamage && !invulnerability) StartRoutine(FireEffect());
}

void Enemy::Freezing(float timer) {
    if (!freezed) StartRoutine(Freez(timer));
}

void Enemy::Die() {
    if (died) return;
    died = true;
    if (const Template& drop = ChooseDrop())
        Instantiate(drop, transform()->position(), transform()->rotation());
    if (EnemyArcher* pc = controller.Get()) pc->Target(transform(), TargetAction::Remove);
    if (EnemyBattle* gc = gameController.Get()) gc->EnemyKilled(transform());
    Destroy(gameObject());
}

// A boss always leaves its death effect; an ordinary zombie by a draw against chanseLimit.
const Template& Enemy::ChooseDrop() const {
    if (isBoss) return deathEffect;
    float r = Random::Range(0.0f, 1.0f);
    if (r <= chanseLimit) return deathEffect;
    if (r <= kHealDropAbove) return coinItem;
    return healItem;
}

void Enemy::ZombieAttack() {
    Transform* target = player.Get();
    if (!target || !agent) return;
    if (Math::Distance(transform()->position(), target->position()) >= kAttackReach * agent->stoppingDistance) return;
    if (EnemyArcher* pc = controller.Get()) pc->Damage(damage);
    if (!isBoss) return;
    if (hitEffect) hitEffect->Play();
    AudiosManager::instance()->PlayingSound("Hit");
}

void Enemy::SetHealthBar() {
    if (healthBar) healthBar->fillAmount = health / startHealth;
}

// ---- Timed routines

Routine Enemy::FireEffect() {
    fireDamage = true;
    if (fireEffect) fireEffect->SetActive(true);
    for (int tick = 0; health > 0 && tick < kBurnTicks; ++tick) {
        co_await WaitForSeconds(kBurnTickSeconds);
        health -= kBurnTickDamage;
        SetHealthBar();
    }
    fireDamage = false;
    if (fireEffect) fireEffect->SetActive(false);
    if (health <= 0) Die();
}

// An ordinary zombie that is hit flashes, and shows its bar until a while after its last hit.
Routine Enemy::ShowHurt() {
    if (tCanvas) tCanvas->gameObject()->SetActive(true);
    if (meshRenderer) meshRenderer->SetMaterial(hurtMaterial);
    co_await WaitForSeconds(kFlashSeconds);
    if (meshRenderer) meshRenderer->SetMaterial(freezed ? freezedMaterial : defaultMaterial);
    co_await WaitForSeconds(kHurtBarSeconds - kFlashSeconds);
    if (tCanvas) tCanvas->gameObject()->SetActive(false);
}

// Frozen: no speed, the pose held, the icy look; afterwards it always moves at its running speed.
Routine Enemy::Freez(float time) {
    freezed = true;
    if (agent) agent->speed = 0;
    if (anim) anim->SetEnabled(false);
    if (meshRenderer) meshRenderer->SetMaterial(freezedMaterial);
    co_await WaitForSeconds(time);
    if (agent) agent->speed = runspeed;
    if (anim) anim->SetEnabled(true);
    freezed = false;
    if (meshRenderer) meshRenderer->SetMaterial(defaultMaterial);
}
