// SPDX-License-Identifier: MIT
#pragma once
// A zombie, ordinary or boss. It walks at the archer on the walkable surface, runs once it notices
// the archer, attacks at close range, takes hits, can be frozen and (a boss) set on fire, and at no
// health left leaves exactly one drop, tells the archer and the battle controller, and goes.

#include <memory>
#include <vector>

#include "game/enemies/EnemyPeers.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "platform/scene.h"

class Collider;
class Image;
class NavMeshAgent;
class NavMeshPath;
class ParticleSystem;

class Enemy : public Component {
public:
    enum class EnemyState { Walk = 0, Run = 1, Attack = 2 };

    Enemy();
    ~Enemy() override;

    EnemyState enemyState = EnemyState::Walk;
    // Template data.
    bool isBoss = false;
    AnimatorController zombieAlternative;
    Material defaultMaterial;
    Material freezedMaterial;
    Material hurtMaterial;  // the flash of a hit
    MeshRenderer* meshRenderer = nullptr;  // the model's root: its material tints the whole body
    Template coinItem;
    Template healItem;
    Template deathEffect;
    GameObject* fireEffect = nullptr;
    GameObject* ligthEffect = nullptr;
    Template bloodEffect;
    float jumpAttackDistance = 1.5f;
    float walkspeed = 3.5f;
    float runspeed = 5;
    float health = 100;
    float damage = 10;
    float chanseLimit = 0.4f;
    Image* healthBar = nullptr;   // a boss's always shows; an ordinary zombie's while it is hurt
    Transform* tCanvas = nullptr;
    ParticleSystem* hitEffect = nullptr;

    Ref<EnemyArcher> controller;
    Ref<EnemyBattle> gameController;
    Ref<Transform> player;
    NavMeshAgent* agent = nullptr;
    std::unique_ptr<NavMeshPath> path;
    Animator* anim = nullptr;
    float effectSpawnHeight = 1.5f;
    bool fireDamage = false;
    bool invulnerability = false;
    bool died = false;
    bool freezed = false;
    Ref<Transform> tCamera;
    float startHealth = 100;

    /// Hands the zombie its battle controller, right after it is spawned.
    void Controller(EnemyBattle* gc);
    /// The archer noticed it: it runs at the archer.
    void Angry();
    /// `dmg` points off its health; `combo` (an arrow's crowd hit) shows lightning instead of blood.
    /// A hit it survives makes it run. At no health left, unless invulnerable, it dies.
    void Hit(float dmg, bool combo);
    /// Sets a boss on fire: 10 points every half second, ten times. Nothing on an ordinary zombie.
    void FireDamage();
    /// Freezes it in place for `timer` seconds; a running freeze is neither restarted nor extended.
    void Freezing(float timer);
    /// Once only: one drop, off the archer's target list, one kill for the controller, removed.
    void Die();
    /// The moment a swing lands (an event of the attack clip): hurts the archer within reach.
    void ZombieAttack();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void WalkStep(Vector3 target);
    void RunStep(Vector3 target);
    // A zombie whose way to the archer is cut (EnemyBreakThrough.cpp).
    void WatchForCutPath(Vector3 target);
    GameObject* BlockInTheWay(Vector3 target) const;
    std::vector<Collider*> TouchingBody() const;
    void StartBreakingThrough(GameObject* block);
    void BreakThroughStep();
    void ShoveInto(const Collider& block);
    void WalkThroughGap();
    void EndBreakingThrough();
    void SetHealthBar();
    const Template& ChooseDrop() const;
    Routine FireEffect();
    Routine Freez(float time);
    Routine ShowHurt();
    RoutineHandle hurt_{};

    float bodyRadius_ = 0.5f;
    Vector3 standingAt_{0.0f};
    float standing_ = 0;        // seconds the zombie has stood near standingAt_
    bool breaking_ = false;     // off the surface, shoving into a block or walking through its gap
    Ref<GameObject> breakingInto_;
    Vector3 gapExit_{0.0f};     // beyond the broken block, back on the surface
    float breakingFor_ = 0;
    float shoveClock_ = 0;
};
