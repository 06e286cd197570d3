// SPDX-License-Identifier: MIT
#include "game/player/Bow.h"

#include "game/content/Layers.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerController.h"
#include "platform/haptics.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace {

constexpr float kCrowdRadius = 5;
constexpr size_t kCrowdColliders = 10;  // more colliders than this around the hit: a crowd hit
constexpr float kCrowdLow = 0.4f;
constexpr float kCrowdHigh = 0.7f;
constexpr float kFreezeSeconds = 10;

// What an arrow flies through: the archer's own layer and the pickups.
bool PassesThrough(const GameObject* o) {
    return o->layer() == layers::kPlayer || o->CompareTag("Heal") || o->CompareTag("Coin");
}

}  // namespace

void Bow::MagicBow(BowType bt, float _factor, float _range, bool _vibration) {
    bows = bt;
    factor = _factor;
    range = _range;
    vibration = _vibration;
}

// A new copy and an arrow taken from the pool both start their lifetime here.
void Bow::OnEnable() { StartRoutine(DestroySelf()); }

Routine Bow::DestroySelf() {
    co_await WaitForSeconds{lifetime};
    bows = BowType::Normal;
    ReturnToPool();
}

void Bow::Update() { transform()->Translate(transform()->forward() * (force * Time::deltaTime())); }

void Bow::OnTriggerEnter(Collider* other) {
    GameObject* o = other->gameObject();
    if (PassesThrough(o)) return;
    if (o->CompareTag("Enemy") && Damage())
        if (Enemy* enemy = o->GetComponent<Enemy>()) enemy->Hit(damage, false);
    bows = BowType::Normal;
    ReturnToPool();
}

void Bow::ReturnToPool() {
    if (PlayerController* p = player.Get()) p->DisableBow(gameObject());
}

// True when the touched zombie is to take a plain hit; crowd hits and bursts strike by themselves.
bool Bow::Damage() {
    if (bows == BowType::Normal) return CrowdHit();
    Burst();
    return false;
}

// The count is of every collider near the arrow, trigger volumes and the arrow itself included.
bool Bow::CrowdHit() {
    std::vector<Collider*> found = Physics::OverlapSphere(transform()->position(), kCrowdRadius);
    if (found.size() <= kCrowdColliders) return true;
    for (Collider* c : found)
        if (Enemy* enemy = c->gameObject()->GetComponent<Enemy>())
            enemy->Hit(Random::Range(kCrowdLow * damage, kCrowdHigh * damage), true);
    return false;
}

void Bow::Burst() {
    const bool ice = bows == BowType::Ice;
    const Template& effect = ice ? explosionIce : explosionFire;
    if (effect) Instantiate(effect, transform()->position(), transform()->rotation());
    for (Collider* c : Physics::OverlapSphere(transform()->position(), range)) {
        Enemy* enemy = c->gameObject()->GetComponent<Enemy>();
        if (!enemy) continue;
        enemy->Hit(damage * factor, false);
        if (ice)
            enemy->Freezing(kFreezeSeconds);
        else
            enemy->FireDamage();
    }
    if (vibration) Haptics::Play(HapticType::MediumImpact);
    bows = BowType::Normal;
}
