// SPDX-License-Identifier: MIT
#include "game/scenes/BattleTemplates.h"

#include "game/battle/Obstracle.h"
#include "game/battle/SeeThroughWall.h"
#include "game/content/Layers.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/PlayerTemplates.h"
#include "game/scenes/PowerupTemplates.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

// The box is 2.0 high with its centre at 1.0, so the block stands on the ground with its origin at
// the base.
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
    // The rubble is built along with the block but kept inactive, and handed over as destroyEffect
    // for the moment the block breaks.
    effect->SetActive(false);
    auto* block = root->AddComponent<Obstracle>();
    block->mesh = mesh;
    block->collider = collider;
    block->destroyEffect = effect;
    block->health = def.health;
    // Faded like the arena's walls while it stands between the camera and the fight.
    auto* fade = root->AddComponent<SeeThroughWall>();
    fade->body = mesh->GetComponent<MeshRenderer>();
    // The same size as the collider above; keep the two equal, or the block would fade for a
    // different volume than the one it fills.
    fade->size = {1.96f, 2.0f, 1.96f};
    return root;
}

}  // namespace

void RegisterBattleTemplates(const BattleContent& content) {
    // The definition is captured by value, so the factory does not depend on the content still
    // existing when a block is finally created.
    for (const BlockDef& b : content.blocks) RegisterTemplate(b.name, [b] { return BuildBlock(b); });
    RegisterEnemyTemplates(content.enemies);
    RegisterPlayerTemplates(content.arrow, content.powerups);
    RegisterPowerupTemplates(content.powerups);
}
