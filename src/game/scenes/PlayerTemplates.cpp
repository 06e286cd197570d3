// SPDX-License-Identifier: MIT
#include "game/scenes/PlayerTemplates.h"

#include <string>

#include "game/content/ArrowContent.h"
#include "game/content/Layers.h"
#include "game/player/Bow.h"
#include "game/player/Coin.h"
#include "game/powerups/Lifetime.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

// A trigger the archer walks into; the tag says what it gives.
GameObject* BuildPickup(const std::string& name, const std::string& tag, const std::string& model) {
    GameObject* root = GameObject::Create(name);
    root->tag = tag;
    root->SetLayer(layers::kPickup);
    auto* trigger = root->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->SetRadius(0.5f);
    trigger->SetCenter({0, 0.5f, 0});
    BuildModel(model, root->transform());
    return root;
}

GameObject* BuildCoin() {
    GameObject* root = BuildPickup(templates::kCoin, "Coin", "coin");
    GameObject* sparkle = GameObject::Create("Sparkle", root->transform());
    sparkle->transform()->SetLocalPosition({0, 0.6f, 0});
    sparkle->AddComponent<ParticleSystem>()->SetEffect("coinSparkle");
    // It only flies once the archer's win pulls it in.
    root->AddComponent<Coin>()->SetEnabled(false);
    return root;
}

// A one-shot effect that removes itself once its particles are gone.
GameObject* BuildEffect(const std::string& name, const std::string& effect, float lifetime) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<ParticleSystem>()->SetEffect(effect);
    root->AddComponent<Lifetime>()->lifetime = lifetime;
    return root;
}

// A thin trigger along the shaft; it is swept along its flight, so it cannot skip a zombie. The
// flying arrow is drawn larger than the nocked one so that it reads from the fight camera.
GameObject* BuildArrow(const ArrowDef& def) {
    constexpr float kFlightScale = 1.6f;
    GameObject* root = GameObject::Create(templates::kArrow);
    root->SetLayer(layers::kArrow);
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->SetSize({0.12f, 0.12f, kFlightScale});
    BuildModel("arrow", root->transform())->transform()->SetLocalScale(Vector3(kFlightScale));
    auto* bow = root->AddComponent<Bow>();
    bow->force = def.force;
    bow->lifetime = def.lifetime;
    bow->explosionIce = Template{templates::kIceBurst};
    bow->explosionFire = Template{templates::kFireBurst};
    return root;
}

}  // namespace

void RegisterPlayerTemplates(const ArrowDef& arrow, const PowerupsDef& content) {
    RegisterTemplate(templates::kArrow, [arrow] { return BuildArrow(arrow); });
    float ice = content.iceBurst.lifetime, fire = content.fireBurst.lifetime;
    RegisterTemplate(templates::kIceBurst, [ice] { return BuildEffect(templates::kIceBurst, "ice", ice); });
    RegisterTemplate(templates::kFireBurst, [fire] { return BuildEffect(templates::kFireBurst, "explosion", fire); });
    RegisterTemplate(templates::kCoin, BuildCoin);
    RegisterTemplate(templates::kHealth, [] { return BuildPickup(templates::kHealth, "Heal", "health"); });
    float blood = content.blood.lifetime, victory = content.victory.lifetime;
    RegisterTemplate(templates::kBloodEffect, [blood] { return BuildEffect(templates::kBloodEffect, "blood", blood); });
    RegisterTemplate(templates::kVictoryEffect, [victory] { return BuildEffect(templates::kVictoryEffect, "victory", victory); });
}
