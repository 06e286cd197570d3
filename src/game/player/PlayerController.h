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

    // Scene data.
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
    GameObject* deadBody = nullptr;  // scene data: hidden; shown in the outfit where the archer dies
    std::vector<Skin> skins;

    int currentSkin = 0;
    Animator* anim = nullptr;
    CharacterController* controller = nullptr;
    Ref<PlayerBattle> gameController;
    Ref<Transform> tEnemy;
    Ref<Transform> mainCamera;
    Vector3 moveDirection{0.0f};
    float gravity = 10;
    float health = 100;
    bool death = false;
    bool vibration = false;
    BowType bowType = BowType::Normal;
    float damageFactor = 1;
    float rangeBow = 1;
    std::vector<GameObject*> bowStorage;
    std::vector<Ref<Transform>> enemyTargets;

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
    const Skin& CurrentOutfit() const { return skins[static_cast<size_t>(currentSkin)]; }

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
};
