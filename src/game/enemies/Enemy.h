// SPDX-License-Identifier: MIT
#pragma once
// A zombie, ordinary or boss. It walks at the archer on the walkable surface, runs once it notices
// the archer, attacks at close range, takes hits, can be frozen and (a boss) set on fire, and at no
// health left leaves exactly one drop, tells the archer and the battle controller, and goes.

#include <memory>
#include <vector>

#include "game/content/BattleContent.h"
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

    /// What the zombie's template builds beside it: its looks, what it leaves and the parts of its
    /// body the zombie drives.
    struct Parts {
        AnimatorController zombieAlternative;
        Material defaultMaterial;
        Material freezedMaterial;
        Material hurtMaterial;                 // the flash of a hit
        MeshRenderer* meshRenderer = nullptr;  // the model's root: its material tints the whole body
        Template coinItem;
        Template healItem;
        Template deathEffect;
        GameObject* fireEffect = nullptr;
        GameObject* ligthEffect = nullptr;
        Template bloodEffect;
        Image* healthBar = nullptr;  // a boss's always shows; an ordinary zombie's while it is hurt
        Transform* tCanvas = nullptr;
        ParticleSystem* hitEffect = nullptr;
    };

    /// Template data: the zombie's kind, held as given, and its parts. It starts with the kind's
    /// health.
    void Build(const EnemyDef& kind, const Parts& parts);
    /// Replaces the kind's values the zombie plays by; its health stays.
    void SetKind(const EnemyDef& kind) { kind_ = kind; }
    void SetHealth(float health) { health_ = health; }
    const EnemyDef& kind() const { return kind_; }

    EnemyState enemyState() const { return enemyState_; }
    bool isBoss() const { return kind_.isBoss; }
    const AnimatorController& zombieAlternative() const { return parts_.zombieAlternative; }
    const Material& defaultMaterial() const { return parts_.defaultMaterial; }
    const Material& freezedMaterial() const { return parts_.freezedMaterial; }
    MeshRenderer* meshRenderer() const { return parts_.meshRenderer; }
    const Template& coinItem() const { return parts_.coinItem; }
    const Template& healItem() const { return parts_.healItem; }
    const Template& deathEffect() const { return parts_.deathEffect; }
    GameObject* fireEffect() const { return parts_.fireEffect; }
    GameObject* ligthEffect() const { return parts_.ligthEffect; }
    const Template& bloodEffect() const { return parts_.bloodEffect; }
    float jumpAttackDistance() const { return kind_.jumpAttackDistance; }
    float walkspeed() const { return kind_.walkspeed; }
    float runspeed() const { return kind_.runspeed; }
    float health() const { return health_; }
    float damage() const { return kind_.damage; }
    float chanseLimit() const { return kind_.chanseLimit; }
    Image* healthBar() const { return parts_.healthBar; }
    Transform* tCanvas() const { return parts_.tCanvas; }
    ParticleSystem* hitEffect() const { return parts_.hitEffect; }
    EnemyArcher* controller() const { return controller_.Get(); }
    EnemyBattle* gameController() const { return gameController_.Get(); }
    Transform* player() const { return player_.Get(); }
    NavMeshAgent* agent() const { return agent_; }
    const NavMeshPath* path() const { return path_.get(); }
    Animator* anim() const { return anim_; }
    float effectSpawnHeight() const { return kind_.effectSpawnHeight; }
    bool fireDamage() const { return fireDamage_; }
    bool invulnerability() const { return kind_.invulnerability; }
    bool died() const { return died_; }
    bool freezed() const { return freezed_; }
    Transform* tCamera() const { return tCamera_.Get(); }
    float startHealth() const { return startHealth_; }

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

    EnemyDef kind_;
    Parts parts_;
    EnemyState enemyState_ = EnemyState::Walk;
    float health_ = 100;
    Ref<EnemyArcher> controller_;
    Ref<EnemyBattle> gameController_;
    Ref<Transform> player_;
    NavMeshAgent* agent_ = nullptr;
    std::unique_ptr<NavMeshPath> path_;
    Animator* anim_ = nullptr;
    bool fireDamage_ = false;
    bool died_ = false;
    bool freezed_ = false;
    Ref<Transform> tCamera_;
    float startHealth_ = 100;

    float bodyRadius_ = 0.5f;
    Vector3 standingAt_{0.0f};
    float standing_ = 0;        // seconds the zombie has stood near standingAt_
    bool breaking_ = false;     // off the surface, shoving into a block or walking through its gap
    Ref<GameObject> breakingInto_;
    Vector3 gapExit_{0.0f};     // beyond the broken block, back on the surface
    float breakingFor_ = 0;
    float shoveClock_ = 0;
};
