// SPDX-License-Identifier: MIT
#pragma once
// The archer: walks with the joystick under gravity, faces its target or its way, wears the selected
// outfit, takes hits, heals, collects pickups, plants bombs and mines, loads special arrows, dies
// when its health runs out or it falls off the arena, and celebrates a won level.

#include <string>
#include <vector>

#include "game/player/BowType.h"
#include "game/player/PlayerPeers.h"
#include "platform/callbacks.h"
#include "platform/scene.h"

class Animator;
class CharacterController;
class Image;
class Joystick;
class ParticleSystem;
class SphereCollider;

class PlayerController : public PowerupArcher {
public:
    /// One outfit's combat values; entry i of `skins` is outfit number i of the profile.
    struct Skin {
        std::string name;
        float fireRate = 1;   // seconds between shots; also the "FireRate" parameter
        float speedMove = 5;  // units per second; "Speed" is speedMove / 5
        float damage = 25;    // of one arrow
        float protection = 1; // multiplier on incoming damage
        float range = 8;      // radius of the detection sphere
        std::vector<GameObject*> clothes;  // inactive in the scene; shown when the outfit is put on
    };

    /// Scene data: what the archer's assembly builds around it.
    struct Parts {
        Joystick* joystick = nullptr;
        SphereCollider* enemyTrigger = nullptr;
        ParticleSystem* movementEffect = nullptr;
        ParticleSystem* healingEffect = nullptr;
        Template winEffect;
        Template bloodEffect;
        Template bow;
        Template bomb;
        Template freezMine;
        Template exploreMine;
        Image* healthValue = nullptr;
        Transform* healthCanvas = nullptr;
        GameObject* archery = nullptr;
        GameObject* bowPoint = nullptr;
        GameObject* deadBody = nullptr;  // hidden; shown in the outfit where the archer dies
        std::vector<Skin> skins;
    };
    /// Takes the scene data, kept as given.
    void Build(Parts parts);
    /// The battle the archer plays in, wired by the scene assembly before the archer wakes: it
    /// follows the battle's win and reset and reports its death and coins to it.
    void SetBattle(PlayerBattle* battle) { gameController_ = battle; }

    Joystick* joystick() const { return parts_.joystick; }
    SphereCollider* enemyTrigger() const { return parts_.enemyTrigger; }
    ParticleSystem* movementEffect() const { return parts_.movementEffect; }
    ParticleSystem* healingEffect() const { return parts_.healingEffect; }
    const Template& winEffect() const { return parts_.winEffect; }
    const Template& bloodEffect() const { return parts_.bloodEffect; }
    const Template& bow() const { return parts_.bow; }
    const Template& bomb() const { return parts_.bomb; }
    const Template& freezMine() const { return parts_.freezMine; }
    const Template& exploreMine() const { return parts_.exploreMine; }
    Image* healthValue() const { return parts_.healthValue; }
    Transform* healthCanvas() const { return parts_.healthCanvas; }
    GameObject* archery() const { return parts_.archery; }
    GameObject* bowPoint() const { return parts_.bowPoint; }
    GameObject* deadBody() const { return parts_.deadBody; }
    const std::vector<Skin>& skins() const { return parts_.skins; }
    int currentSkin() const { return currentSkin_; }
    Animator* anim() const { return anim_; }
    CharacterController* controller() const { return controller_; }
    PlayerBattle* gameController() const { return gameController_.Get(); }
    const Ref<Transform>& tEnemy() const { return tEnemy_; }
    Transform* mainCamera() const { return mainCamera_.Get(); }
    Vector3 moveDirection() const { return moveDirection_; }
    float gravity() const { return gravity_; }
    float health() const { return health_; }
    bool death() const { return death_; }
    bool vibration() const { return vibration_; }
    BowType bowType() const { return bowType_; }
    float damageFactor() const { return damageFactor_; }
    float rangeBow() const { return rangeBow_; }
    const std::vector<GameObject*>& bowStorage() const { return bowStorage_; }
    const std::vector<Ref<Transform>>& enemyTargets() const { return enemyTargets_; }

    /// The outfit WeaponChange puts on; a reset wears the profile's.
    void SetCurrentSkin(int skin) { currentSkin_ = skin; }
    void SetHealth(float health) { health_ = health; }
    /// Whether haptic feedback may be played; Start sets it from the device.
    void SetVibration(bool on) { vibration_ = on; }

    /// The health after every change of it (a hit, a heal, the reset), for what the screen shows.
    CallbackList<float> healthChanged;
    /// The kind of the next arrow whenever it changes: a special one loaded, or back to Normal.
    CallbackList<BowType> bowLoaded;

    /// A zombie's hit of `dmg` points, scaled by the outfit's protection.
    void Damage(float dmg) override;
    /// Ends the archer once: its object is deactivated and the battle is lost.
    void Die();
    /// Adds `factor` health points below full health (no upper clamp), with effect and sound.
    void Healing(float factor) override;
    void PlantBomb(float dmg, float range) override;
    /// `typeMine` 1 plants the freeze mine, any other value the explosive mine.
    void PlantMine(float range, int typeMine) override;
    /// Loads an ice or fire arrow for the next shot: factor and range clamped to [1, 10].
    void IceBow(float factor, float range) override;
    void FireBow(float factor, float range) override;
    /// Puts on the outfit `currentSkin` (clothes, animation pace, detection range) and starts firing.
    void WeaponChange();

    /// Adds a zombie to the target list (again, if it is there already) or removes every entry of
    /// it, then chooses the target. Called by the detection sphere and by a dying zombie.
    void Target(Transform* _target, TargetAction _action) override;
    /// Draw event of the shooting clip: the bow sound and the nocked arrow, when a zombie is near.
    void BowEnable();
    /// Release event of the shooting clip: launches an arrow from `archery` along the archer's facing.
    void BowDisable();
    /// Puts an arrow back into the pool, inactive.
    void DisableBow(GameObject* targetBow);

    /// The outfit in use.
    const Skin& CurrentOutfit() const { return parts_.skins[static_cast<size_t>(currentSkin_)]; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void LeaveBody();
    void Init(Transform* pos);
    void Win();
    void Move(Vector2 d);
    void FaceAlong(Vector3 facing);
    void ShowMoving(bool moving);
    void SetHealthBar();
    void PickCoin(GameObject* coin);
    void PickHeal(GameObject* pickup);
    void PullCoins();
    void LoadSpecialBow(BowType type, float factor, float range);
    void SetBow(BowType type, float factor, float range);
    void SortEnemyByDistance();
    void StopShooting();
    Routine Fire();
    GameObject* RecycleBow();
    void Sound(const std::string& name) const;

    Parts parts_;
    int currentSkin_ = 0;
    Animator* anim_ = nullptr;
    CharacterController* controller_ = nullptr;
    Ref<PlayerBattle> gameController_;
    Ref<Transform> tEnemy_;
    Ref<Transform> mainCamera_;
    Vector3 moveDirection_{0.0f};
    float gravity_ = 10;
    float health_ = 100;
    bool death_ = false;
    bool vibration_ = false;
    BowType bowType_ = BowType::Normal;
    float damageFactor_ = 1;
    float rangeBow_ = 1;
    std::vector<GameObject*> bowStorage_;
    std::vector<Ref<Transform>> enemyTargets_;
};
