// SPDX-License-Identifier: MIT
#include "game/scenes/EnemyBuilder.h"

#include <algorithm>
#include <set>

#include "game/battle/ArenaBuilder.h"
#include "game/content/Layers.h"
#include "game/enemies/Enemy.h"
#include "game/powerups/Lifetime.h"
#include "game/scenes/PlayerTemplates.h"
#include "game/scenes/UiBuilder.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using ui::Hex;

constexpr float kBodyRadius = 0.45f;       // of a zombie of size 1
constexpr float kBodyHeight = 1.9f;
constexpr float kBarAboveHead = 0.5f;
constexpr float kLayoutUnitsPerMeter = 100;
constexpr float kEffectSeconds = 3;
constexpr float kBodySeconds = 1.6f;  // the length of the death clip
constexpr const char* kDeath = "death";

std::string DropTemplateName(const EnemyDef& def, const std::string& what) { return def.name + "." + what; }

Material MakeMaterial(const std::string& name, const MaterialDef& def) {
    Material m;
    m.name = name;
    m.color = def.color;
    m.emissive = def.emissive;
    return m;
}

// Wider than the clearance the walkable surface keeps from walls and blocks, so a zombie that
// walks up to a block touches it and wears it down.
void AddBody(GameObject* root, float size) {
    auto* collider = root->AddComponent<CapsuleCollider>();
    collider->SetRadius(std::max(kArenaAgentRadius + 0.1f, kBodyRadius * size));
    collider->SetHeight(kBodyHeight * size);
    collider->SetCenter({0, kBodyHeight * 0.5f * size, 0});
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = kBodyRadius * size;
    agent->height = kBodyHeight * size;
}

GameObject* AddEffect(GameObject* root, const std::string& name, const std::string& effect, float height, bool active) {
    GameObject* o = GameObject::Create(name, root->transform());
    o->transform()->SetLocalPosition({0, height, 0});
    o->AddComponent<ParticleSystem>()->SetEffect(effect);
    o->SetActive(active);
    return o;
}

// The bar's holder is turned to the camera; the canvas inside is turned back half a circle so that
// its readable face is the one the camera sees.
void AddHealthBar(GameObject* root, Enemy::Parts& parts, float height, Vector2 size) {
    GameObject* holder = GameObject::Create("HealthCanvas", root->transform());
    holder->transform()->SetLocalPosition({0, height, 0});
    GameObject* o = GameObject::Create("Canvas", holder->transform());
    o->transform()->SetLocalRotation(Math::Euler(0, 180, 0));
    o->transform()->SetLocalScale(Vector3(1.0f / kLayoutUnitsPerMeter));
    o->AddComponent<RectTransform>()->sizeDelta = size;
    auto* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->worldSize = size;
    Image* back = ui::MakeImage(o->transform(), "Back", "rounded", Hex(0x1d2b3a, 0.85f), {});
    back->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* fill = ui::MakeImage(o->transform(), "Health", "rounded", Hex(0xe8413c), {});
    fill->gameObject()->GetComponent<RectTransform>()->Stretch(3);
    fill->fillMethod = Image::FillMethod::Horizontal;
    for (Image* image : {back, fill}) image->raycastTarget = false;
    parts.healthBar = fill;
    parts.tCanvas = holder->transform();
}

// The looks and drops of a kind, named as the templates of its drops are registered.
Enemy::Parts KindParts(const EnemyDef& def) {
    Enemy::Parts p;
    p.zombieAlternative = AnimatorController{def.zombieAlternative};
    p.defaultMaterial = MakeMaterial(def.name, def.defaultMaterial);
    p.freezedMaterial = MakeMaterial(def.name + ".frozen", def.freezedMaterial);
    p.hurtMaterial = MakeMaterial(def.name + ".hurt", def.defaultMaterial);
    p.hurtMaterial.color = Vector4(1.0f);
    p.hurtMaterial.emissive = Vector4(0.9f, 0.9f, 0.9f, 1.0f);
    p.coinItem = Template{DropTemplateName(def, templates::kCoin)};
    p.healItem = Template{DropTemplateName(def, templates::kHealth)};
    p.deathEffect = Template{DropTemplateName(def, kDeath)};
    p.bloodEffect = Template{EffectTemplateName(def.bloodEffect)};
    return p;
}

GameObject* BuildEnemy(const EnemyDef& def) {
    GameObject* root = GameObject::Create(def.name);
    root->tag = "Enemy";
    root->SetLayer(layers::kEnemy);
    GameObject* model = BuildModel(def.model, root->transform());
    // The model's own scale (a boss is a big zombie) times the kind's.
    float size = model->transform()->localScale().x * def.scale;
    model->transform()->SetLocalScale(Vector3(size));
    AddBody(root, size);
    root->AddComponent<Animator>(def.animator);
    auto* enemy = root->AddComponent<Enemy>();
    Enemy::Parts parts = KindParts(def);
    parts.meshRenderer = model->GetComponent<MeshRenderer>();
    parts.meshRenderer->SetMaterial(parts.defaultMaterial);
    parts.fireEffect = AddEffect(root, "FireEffect", def.fireEffect, 0.4f * size, false);
    parts.ligthEffect = AddEffect(root, "LightningEffect", def.ligthEffect, 0.2f * size, false);
    // Hidden again once played out, so every crowd hit flashes anew.
    parts.ligthEffect->GetComponent<ParticleSystem>()->stopAction = ParticleSystem::StopAction::Disable;
    if (def.isBoss) {
        auto* hit = AddEffect(root, "HitEffect", def.hitEffect, 0.1f, true)->GetComponent<ParticleSystem>();
        hit->playOnAwake = false;
        parts.hitEffect = hit;
        AddHealthBar(root, parts, kBodyHeight * size + kBarAboveHead, {170, 22});
    } else {
        // An ordinary zombie's small bar shows only while it is hurt.
        AddHealthBar(root, parts, kBodyHeight * size + kBarAboveHead, {90, 12});
        parts.tCanvas->gameObject()->SetActive(false);
    }
    enemy->Build(def, parts);
    return root;
}

// A one-shot effect that removes itself once its particles are gone.
GameObject* BuildEffect(const std::string& effect) {
    GameObject* root = GameObject::Create(EffectTemplateName(effect));
    root->AddComponent<ParticleSystem>()->SetEffect(effect);
    root->AddComponent<Lifetime>()->lifetime = kEffectSeconds;
    return root;
}

// The zombie's body falls where it died and sinks into the ground, whatever it leaves; it is part
// of the one object a death leaves, and goes once its clip is over.
void AddFallingBody(GameObject* drop, const EnemyDef& def) {
    GameObject* body = BuildModel(def.model, drop->transform());
    body->name = "Body";
    float size = body->transform()->localScale().x * def.scale;
    body->transform()->SetLocalScale(Vector3(size));
    body->GetComponent<MeshRenderer>()->SetMaterial(MakeMaterial(def.name, def.defaultMaterial));
    body->AddComponent<Animation>(std::vector<std::string>{def.deathClip});
    Destroy(body, kBodySeconds);
}

GameObject* BuildDrop(const EnemyDef& def, const std::string& what) {
    GameObject* drop = what == kDeath ? BuildEffect(def.deathEffect) : Instantiate(Template{what}, {}, Math::Identity());
    drop->name = DropTemplateName(def, what);
    AddFallingBody(drop, def);
    return drop;
}

}  // namespace

std::string EffectTemplateName(const std::string& effect) { return "effect." + effect; }

void RegisterEnemyTemplates(const std::vector<EnemyDef>& enemies) {
    std::set<std::string> effects;
    for (const EnemyDef& e : enemies) {
        RegisterTemplate(e.name, [e] { return BuildEnemy(e); });
        for (const char* what : {templates::kCoin, templates::kHealth, kDeath})
            RegisterTemplate(DropTemplateName(e, what), [e, what] { return BuildDrop(e, what); });
        effects.insert(e.bloodEffect);
    }
    for (const std::string& fx : effects) RegisterTemplate(EffectTemplateName(fx), [fx] { return BuildEffect(fx); });
}
