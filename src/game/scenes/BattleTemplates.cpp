#include "game/scenes/BattleTemplates.h"

#include <algorithm>

#include "game/battle/Layers.h"
#include "game/battle/Obstracle.h"
#include "game/scenes/ArenaBuilder.h"
#include "game/enemies/Enemy.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

GameObject* BuildBlock(const BlockDef& def) {
    GameObject* root = GameObject::Create(def.name);
    root->tag = "Obstracle";
    root->SetLayer(layers::kObstacle);
    auto* collider = root->AddComponent<BoxCollider>();
    collider->SetSize({1.96f, 2.0f, 1.96f});
    collider->SetCenter({0, 1.0f, 0});
    GameObject* mesh = BuildModel(def.model, root->transform());
    GameObject* effect = GameObject::Create("Rubble", root->transform());
    effect->transform()->SetLocalPosition({0, 0.5f, 0});
    effect->AddComponent<ParticleSystem>()->SetEffect("explosion");
    effect->SetActive(false);
    auto* block = root->AddComponent<Obstracle>();
    block->mesh = mesh;
    block->collider = collider;
    block->destroyEffect = effect;
    block->health = def.health;
    return root;
}

GameObject* BuildEnemy(const EnemyDef& def) {
    GameObject* root = GameObject::Create(def.name);
    root->tag = "Enemy";
    root->SetLayer(layers::kEnemy);
    auto* collider = root->AddComponent<CapsuleCollider>();
    // Wider than the clearance the walkable surface keeps from walls and blocks, so a zombie that
    // walks up to a block touches it and wears it down.
    collider->SetRadius(std::max(kArenaAgentRadius + 0.1f, 0.45f * def.scale));
    collider->SetHeight(1.9f * def.scale);
    collider->SetCenter({0, 0.95f * def.scale, 0});
    GameObject* model = BuildModel(def.model, root->transform());
    model->transform()->SetLocalScale(Vector3(def.scale));
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = def.walkspeed;
    agent->radius = 0.45f * def.scale;
    agent->height = 1.9f * def.scale;
    auto* enemy = root->AddComponent<Enemy>();
    enemy->isBoss = def.isBoss;
    enemy->health = def.health;
    enemy->walkspeed = def.walkspeed;
    enemy->runspeed = def.runspeed;
    enemy->damage = def.damage;
    return root;
}

}  // namespace

void RegisterBattleTemplates(const BattleContent& content) {
    for (const BlockDef& b : content.blocks) RegisterTemplate(b.name, [b] { return BuildBlock(b); });
    for (const EnemyDef& e : content.enemies) RegisterTemplate(e.name, [e] { return BuildEnemy(e); });
    RegisterPlayerTemplates();
}
