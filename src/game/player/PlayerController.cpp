// SPDX-License-Identifier: MIT
#include "game/player/PlayerController.h"

#include <string>
#include <utility>

#include "game/player/Bow.h"
#include "game/player/Coin.h"
#include "game/player/Joystick.h"
#include "game/powerups/Bomb.h"
#include "game/powerups/Mine.h"
#include "game/profile/AudiosManager.h"
#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "platform/animation.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

constexpr float kFullHealth = 100;
constexpr float kPickupHeal = 15;
constexpr float kFallHeight = -3;
constexpr float kMagnetRadius = 12;

// A zombie being removed this frame counts as gone already, like one that has been deleted.
Transform* Living(const Ref<Transform>& t) {
    Transform* p = t.Get();
    return p && !p->gameObject()->destroyed() ? p : nullptr;
}

// A copy of a planted template at the archer's position plus `offset`, with the archer's
// rotation; its component T, or null when the template is empty.
template <class T>
T* Plant(const Template& what, const Transform& at, Vector3 offset) {
    if (!what) return nullptr;
    GameObject* planted = Instantiate(what, at.position() + offset, at.rotation());
    return planted ? planted->GetComponent<T>() : nullptr;
}

// Shorter than this counts as no direction at all.
Vector3 NormalizedOrZero(Vector3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}


// Depth-first search below `t`, which is not tested itself: a child's whole subtree comes before
// its next sibling, and the first match in that order wins. Null when nothing matches.
Transform* FindInTree(Transform* t, std::string_view name) {
    for (Transform* child : t->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindInTree(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

// ---- Creation, reset and outfit

void PlayerController::Build(Parts parts) { parts_ = std::move(parts); }

void PlayerController::Awake() {
    RegisterOperation("BowEnable", [this] { BowEnable(); });
    RegisterOperation("BowDisable", [this] { BowDisable(); });
    if (Camera* cam = Camera::main()) mainCamera_ = cam->transform();
    anim_ = gameObject()->GetComponent<Animator>();
    controller_ = gameObject()->GetComponent<CharacterController>();
    if (PlayerBattle* gc = gameController_.Get()) {
        gc->playerWin.Subscribe(this, &PlayerController::Win);
        gc->playerReset.Subscribe(this, &PlayerController::Init);
    }
}

void PlayerController::OnDestroy() {
    if (PlayerBattle* gc = gameController_.Get()) {
        gc->playerWin.Unsubscribe(this);
        gc->playerReset.Unsubscribe(this);
    }
}

void PlayerController::Start() { vibration_ = Haptics::IsSupported(); }

void PlayerController::Init(Transform* pos) {
    currentSkin_ = GameSetup::instance()->CurrentSkin();
    if (currentSkin_ < 0 || currentSkin_ >= static_cast<int>(parts_.skins.size())) {
        // A damaged store must not index past the outfit list: wear the first outfit.
        Debug::Log("stored outfit " + std::to_string(currentSkin_) + " is not in the outfit list; wearing outfit 0");
        currentSkin_ = 0;
    }
    if (pos) transform()->SetPosition(pos->position());
    death_ = false;
    health_ = kFullHealth;
    SetHealthBar();
    enemyTargets_.clear();
    WeaponChange();
    // Drops a special arrow left from before the reset; bowLoaded fires only if one was loaded.
    SetBow(BowType::Normal, 1, 1);
    if (anim_) anim_->SetFloat("Dance", 0);
    if (parts_.archery) parts_.archery->SetActive(true);
}

void PlayerController::WeaponChange() {
    const Skin& s = CurrentOutfit();
    for (GameObject* part : s.clothes) part->SetActive(true);
    if (anim_) {
        anim_->SetFloat("FireRate", s.fireRate);
        // A speedMove of 5 gives the animator 1, and 6 gives 1.2.
        anim_->SetFloat("Speed", s.speedMove / 5);
    }
    if (parts_.enemyTrigger) parts_.enemyTrigger->SetRadius(s.range);
    StartRoutine(Fire());
}

// ---- Every frame

void PlayerController::Update() {
    Vector2 d = parts_.joystick ? parts_.joystick->Direction() : Vector2(0.0f);
    Move(d);
    // Facing the camera's picture plane, not its point, the bar stays level wherever it is on the screen.
    if (parts_.healthCanvas && mainCamera_) parts_.healthCanvas->SetRotation(Math::LookRotation(-mainCamera_->forward(), mainCamera_->up()));
    ShowMoving(d != Vector2(0.0f));
    if (!death_ && transform()->position().y < kFallHeight) Die();
}

// In the air the archer keeps its last grounded velocity and does not turn; gravity always pulls.
void PlayerController::Move(Vector2 d) {
    // Rebuilding the velocity on the ground also sets its y to 0, so fall speed gathered in the
    // air does not carry over. A living target decides the facing even while the archer walks
    // another way; without one the archer faces its movement, and a zero direction leaves the
    // rotation alone.
    if (controller_ && controller_->isGrounded()) {
        moveDirection_ = Vector3(d.x, 0, d.y);
        Transform* target = Living(tEnemy_);
        FaceAlong(target ? NormalizedOrZero(target->position() - transform()->position()) : moveDirection_);
        moveDirection_ *= CurrentOutfit().speedMove;
    }
    // Gravity changes the velocity, so it is scaled by the frame time here, and the velocity is
    // scaled again below to become a displacement.
    moveDirection_.y -= gravity_ * Time::deltaTime();
    if (controller_) controller_->Move(moveDirection_ * Time::deltaTime());
}

void PlayerController::FaceAlong(Vector3 facing) {
    if (facing != Vector3(0.0f)) transform()->SetRotation(Math::LookRotation(facing, Vector3(0, 1, 0)));
}

void PlayerController::ShowMoving(bool moving) {
    // The animator's own flag remembers the last state, so the effect is started or stopped once
    // per change and not every frame. Without an animator nothing happens here.
    if (!anim_ || anim_->GetBool("Moving") == moving) return;
    anim_->SetBool("Moving", moving);
    if (!parts_.movementEffect) return;
    if (moving)
        parts_.movementEffect->Play();
    else
        parts_.movementEffect->Stop();
}

// ---- Health

void PlayerController::SetHealthBar() {
    if (parts_.healthValue) parts_.healthValue->fillAmount = health_ / kFullHealth;
    healthChanged.Invoke(health_);
}

// `protection` scales the damage that gets through, so a smaller value protects more: with 0.8, a
// hit of 10 takes 8. At zero health or below, a hit only goes to Die.
void PlayerController::Damage(float dmg) {
    if (health_ <= 0) {
        Die();
        return;
    }
    health_ -= CurrentOutfit().protection * dmg;
    SetHealthBar();
    if (parts_.bloodEffect)
        Instantiate(parts_.bloodEffect, transform()->position() + Vector3(0, 1.5f, 0), transform()->rotation());
    if (vibration_) Haptics::Play(HapticType::Selection);
    SortEnemyByDistance();
    if (health_ <= 0) Die();
}

// Both Damage and the height check in Update end here, and one life can reach it more than once.
// death_ lets only the first call leave a body and report GameOver, until Init clears it.
void PlayerController::Die() {
    if (death_) return;
    death_ = true;
    LeaveBody();
    gameObject()->SetActive(false);
    if (PlayerBattle* gc = gameController_.Get()) gc->GameOver();
}

// The archer's object goes; a body in its outfit falls where it stood and stays.
void PlayerController::LeaveBody() {
    // The body's own clothes are matched to the worn outfit by object name; a part without a
    // namesake in the body is skipped.
    if (!parts_.deadBody) return;
    parts_.deadBody->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    if (static_cast<size_t>(currentSkin_) < parts_.skins.size())
        for (GameObject* part : parts_.skins[static_cast<size_t>(currentSkin_)].clothes)
            if (Transform* worn = FindInTree(parts_.deadBody->transform(), part->name)) worn->gameObject()->SetActive(true);
    parts_.deadBody->SetActive(true);
}

// `factor` is added, not multiplied: 20 at health 50 gives 70.
void PlayerController::Healing(float factor) {
    if (health_ < kFullHealth) {
        health_ += factor;
        SetHealthBar();
    }
    if (parts_.healingEffect) parts_.healingEffect->Play();
    Sound("Heal");
}

// ---- Pickups

void PlayerController::OnTriggerEnter(Collider* other) {
    GameObject* o = other->gameObject();
    if (o->CompareTag("Coin"))
        PickCoin(o);
    else if (o->CompareTag("Heal"))
        PickHeal(o);
}

void PlayerController::PickCoin(GameObject* coin) {
    Sound("Pickup");
    ProfileManager::instance()->AddCoins(1);
    if (PlayerBattle* gc = gameController_.Get()) gc->CoinsAbserb(gc->CoinsAbserb() + 1);
    Destroy(coin);
}

// Consumed also at full health: effect and sound, but no gain.
void PlayerController::PickHeal(GameObject* pickup) {
    if (parts_.healingEffect) parts_.healingEffect->Play();
    if (health_ < kFullHealth) {
        health_ += kPickupHeal;
        SetHealthBar();
    }
    Sound("Heal");
    Destroy(pickup);
}

// ---- Power-ups

void PlayerController::PlantBomb(float dmg, float range) {
    Sound("Plant");
    if (Bomb* b = Plant<Bomb>(parts_.bomb, *transform(), Vector3(0, 1, 0))) b->Init(dmg, range, vibration_);
}

void PlayerController::PlantMine(float range, int typeMine) {
    Sound("Plant");
    // Only 1 picks freezMine; any other value plants exploreMine, and Init gets the value
    // unchanged.
    const Template& mine = typeMine == 1 ? parts_.freezMine : parts_.exploreMine;
    if (Mine* m = Plant<Mine>(mine, *transform(), Vector3(0, 0.1f, 0))) m->Init(range, vibration_, typeMine);
}

void PlayerController::IceBow(float factor, float range) { LoadSpecialBow(BowType::Ice, factor, range); }
void PlayerController::FireBow(float factor, float range) { LoadSpecialBow(BowType::Fire, factor, range); }

// The next released arrow takes these and returns them to Normal, 1, 1.
void PlayerController::LoadSpecialBow(BowType type, float factor, float range) {
    // A burst deals damage times factor, so the lower bound of 1 keeps it from falling below the
    // arrow's own damage: 0.5 becomes 1, and 12 becomes 10.
    SetBow(type, Math::Clamp(factor, 1, 10), Math::Clamp(range, 1, 10));
}

void PlayerController::SetBow(BowType type, float factor, float range) {
    damageFactor_ = factor;
    rangeBow_ = range;
    const bool changed = bowType_ != type;
    bowType_ = type;
    // Loading ice over ice renews the factor and range without telling the listeners, who hear
    // only of a change of type.
    if (changed) bowLoaded.Invoke(type);
}

// ---- Targeting and firing

void PlayerController::Target(Transform* _target, TargetAction _action) {
    // Duplicates are not checked: a zombie added twice is listed twice, and a single Remove erases
    // both entries.
    if (_action == TargetAction::Add)
        enemyTargets_.emplace_back(_target);
    else if (_action == TargetAction::Remove)
        std::erase_if(enemyTargets_, [_target](const Ref<Transform>& t) { return t.Get() == _target; });
    SortEnemyByDistance();
}

// Chosen only when the list changes or the archer is hit; a gone zombie sorts first (key 0), and
// among equal keys the one added first wins.
void PlayerController::SortEnemyByDistance() {
    if (enemyTargets_.empty()) {
        tEnemy_.Reset();
        StopShooting();
        return;
    }
    if (enemyTargets_.size() == 1) {
        tEnemy_ = enemyTargets_.front();
        return;
    }
    const Vector3 here = transform()->position();
    auto key = [here](const Ref<Transform>& t) {
        Transform* p = Living(t);
        return p ? glm::distance(here, p->position()) : 0.0f;
    };
    // The strict comparison below keeps the earlier entry on a tie: distances 6, 4, 4 choose the
    // second.
    auto best = enemyTargets_.begin();
    float bestKey = key(*best);
    for (auto it = best + 1; it != enemyTargets_.end(); ++it) {
        float k = key(*it);
        if (k < bestKey) best = it, bestKey = k;
    }
    tEnemy_ = *best;
}

void PlayerController::StopShooting() {
    if (anim_ && anim_->GetBool("Shooting")) anim_->SetBool("Shooting", false);
}

// Keeps the shooting clip running while a zombie is near; the clip's events do the shots.
Routine PlayerController::Fire() {
    // Read once, so the routine keeps this wait, in seconds, for as long as it runs.
    // SortEnemyByDistance stops the clip at once when the last zombie leaves, but a wait already
    // begun still runs out: with 0.8, a zombie gone at 0.1 and another come at 0.2 start the clip
    // again at 0.8.
    const float cooldown = CurrentOutfit().fireRate;
    for (;;) {
        if (!enemyTargets_.empty()) {
            if (anim_ && !anim_->GetBool("Shooting")) anim_->SetBool("Shooting", true);
            co_await WaitForSeconds{cooldown};
        } else {
            StopShooting();
            co_await WaitForNextFrame{};
        }
    }
}

void PlayerController::BowEnable() {
    if (enemyTargets_.empty()) return;
    Sound("Bow");
    if (parts_.bowPoint) parts_.bowPoint->SetActive(true);
}

// A loaded special arrow goes with the first arrow actually launched, then the archer is back to normal.
void PlayerController::BowDisable() {
    // Hidden before the target check, so what BowEnable showed does not stay visible when the last
    // zombie leaves between the two calls.
    if (parts_.bowPoint) parts_.bowPoint->SetActive(false);
    if (enemyTargets_.empty()) return;
    const Vector3 at = parts_.archery ? parts_.archery->transform()->position() : transform()->position();
    // The pool is used first and a new arrow made only when it is empty, so the number of arrows
    // grows only to the most ever away from it at once.
    GameObject* arrow = !bowStorage_.empty() ? RecycleBow() : parts_.bow ? Instantiate(parts_.bow, at, transform()->rotation()) : nullptr;
    if (!arrow) return;
    // A pooled arrow still stands where its last flight ended, so it has to be moved to the bow.
    arrow->transform()->SetPositionAndRotation(at, transform()->rotation());
    Bow* b = arrow->GetComponent<Bow>();
    if (!b) return;
    // The arrow returns through this reference; without it Bow::ReturnToPool does nothing.
    b->player = this;
    b->damage = CurrentOutfit().damage;
    // A plain shot need not reset the arrow's type, because Bow sets it back to Normal before each
    // return to the pool.
    if (bowType_ == BowType::Normal) return;
    b->MagicBow(bowType_, damageFactor_, rangeBow_, vibration_);
    // Must follow MagicBow, which takes the factor and range that this overwrites.
    SetBow(BowType::Normal, 1, 1);
}

// Activating the arrow starts its lifetime.
GameObject* PlayerController::RecycleBow() {
    GameObject* arrow = bowStorage_.front();
    bowStorage_.erase(bowStorage_.begin());
    arrow->SetActive(true);
    return arrow;
}

// Deactivating the arrow cancels its pending lifetime.
void PlayerController::DisableBow(GameObject* targetBow) {
    // Bow asks for this after a touch and at the end of its lifetime. The pool holds inactive
    // arrows; RecycleBow takes one out before activating it.
    targetBow->SetActive(false);
    bowStorage_.push_back(targetBow);
}

// ---- Victory

void PlayerController::Win() {
    transform()->SetRotation(Math::Euler(0, 180, 0));
    if (parts_.healthCanvas) parts_.healthCanvas->gameObject()->SetActive(false);
    if (parts_.archery) parts_.archery->SetActive(false);
    if (parts_.winEffect) Instantiate(parts_.winEffect, transform()->position() + Vector3(0, 5, 0), transform()->rotation());
    // Init sets this back to 0 for the next round.
    if (anim_) anim_->SetFloat("Dance", static_cast<float>(Random::Range(1, 5)));
    Sound("Win");
    PullCoins();
}

void PlayerController::PullCoins() {
    // Coins within 12 units start flying to the archer. They are not credited here but one by one
    // in OnTriggerEnter, as each touches the archer.
    for (Collider* c : Physics::OverlapSphere(transform()->position(), kMagnetRadius)) {
        if (!c->gameObject()->CompareTag("Coin")) continue;
        if (Coin* coin = c->gameObject()->GetComponent<Coin>()) coin->Abserb(transform());
    }
}

void PlayerController::Sound(const std::string& name) const { AudiosManager::instance()->PlayingSound(name); }
