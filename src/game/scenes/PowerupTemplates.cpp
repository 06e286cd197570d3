// SPDX-License-Identifier: MIT
#include "game/scenes/PowerupTemplates.h"

#include <string>

#include "game/battle/BlastShake.h"
#include "game/powerups/Bomb.h"
#include "game/powerups/Disable.h"
#include "game/powerups/Lifetime.h"
#include "game/powerups/Mine.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

constexpr float kBombLift = 1;          // the bomb is planted this high above the archer's feet
// The volume a zombie walks into: wide enough that zombies swinging at an archer who stands on
// the mine are inside it, and low enough that the archer's arrows fly over it.
constexpr float kMineTriggerHalfWidth = 1.4f;
constexpr float kMineTriggerHeight = 0.6f;
constexpr float kWaveThickness = 0.04f;

void AddShake(GameObject* effect, const ShakeDef& def) {
    if (def.amplitude <= 0) return;
    auto* shake = effect->AddComponent<BlastShake>();
    shake->amplitude = def.amplitude;
    shake->seconds = def.seconds;
}

// An unlit shape that hides itself after `seconds`.
GameObject* Glow(Transform* parent, const std::string& name, Primitive mesh, Vector3 size, Color color, float seconds) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->meshSize = size;
    r->SetMaterial({name, color, Color(0.0f), true});
    o->AddComponent<Disable>()->timer = seconds;
    return o;
}

// The bomb's blast, sized to the reach of a bomb planted with the default range.
GameObject* BuildBombExplosion(const BlastDef& def, float reach) {
    GameObject* root = GameObject::Create(templates::kBombExplosion);
    auto* particles = root->AddComponent<ParticleSystem>();
    particles->SetEffect(def.particles);
    particles->scale = def.scale;
    root->AddComponent<Lifetime>()->lifetime = def.timers.lifetime;
    AddShake(root, def.shake);
    if (!def.ring.empty()) GameObject::Create("Ring", root->transform())->AddComponent<ParticleSystem>()->SetEffect(def.ring);
    Glow(root->transform(), "Flash", Primitive::Sphere, Vector3(2), def.flashColor, def.timers.flash);
    GameObject* wave = Glow(root->transform(), "Shockwave", Primitive::Cylinder, {2 * reach, kWaveThickness, 2 * reach},
                            def.waveColor, def.timers.shockwave);
    wave->transform()->SetLocalPosition({0, 0.05f - kBombLift, 0});
    return root;
}

// The model rests on the ground below the planted point; the fuse burns at the top of it.
GameObject* BuildBomb() {
    GameObject* root = GameObject::Create(templates::kBomb);
    BuildModel("bomb", root->transform())->transform()->SetLocalPosition({0, -kBombLift, 0});
    GameObject* fuse = GameObject::Create("Fuse", root->transform());
    fuse->transform()->SetLocalPosition({0.1f, 0.98f - kBombLift, 0});
    fuse->AddComponent<ParticleSystem>()->SetEffect("fuse");
    root->AddComponent<Bomb>()->explosion = Template{templates::kBombExplosion};
    return root;
}

// Turned so that its local x and y lie on the ground and z points up: the mine spreads it over
// its radius along x and y and leaves its height alone.
GameObject* BuildMineBlast(Transform* mine, const BlastDef& def) {
    GameObject* blast = GameObject::Create("Explosion", mine);
    blast->transform()->SetLocalPosition({0, 0.05f, 0});
    blast->transform()->SetLocalRotation(Math::Euler(-90, 0, 0));
    auto* particles = blast->AddComponent<ParticleSystem>();
    particles->SetEffect(def.particles);
    particles->scaleWithObject = true;
    AddShake(blast, def.shake);
    // Unit radius in the mine's scale: the flash domes over the reach, the wave marks it.
    GameObject* flash = Glow(blast->transform(), "Flash", Primitive::Sphere, {2, 1.2f, 2}, def.flashColor, def.timers.flash);
    flash->transform()->SetLocalRotation(Math::Euler(90, 0, 0));
    GameObject* wave = Glow(blast->transform(), "Shockwave", Primitive::Cylinder, {2, kWaveThickness, 2}, def.waveColor,
                            def.timers.shockwave);
    wave->transform()->SetLocalRotation(Math::Euler(90, 0, 0));
    blast->SetActive(false);
    return blast;
}

GameObject* BuildMine(const char* name, const std::string& model, const BlastDef& blast) {
    GameObject* root = GameObject::Create(name);
    GameObject* body = BuildModel(model, root->transform());
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->SetSize({2 * kMineTriggerHalfWidth, kMineTriggerHeight, 2 * kMineTriggerHalfWidth});
    trigger->SetCenter({0, kMineTriggerHeight / 2, 0});
    auto* mine = root->AddComponent<Mine>();
    mine->mesh = body->GetComponent<MeshRenderer>();
    mine->coll = trigger;
    mine->explosion = BuildMineBlast(root->transform(), blast);
    return root;
}

}  // namespace

void RegisterPowerupTemplates(const PowerupsDef& content) {
    const float reach = content.tuning.bombRange * content.tuning.bombRange;
    RegisterTemplate(templates::kBombExplosion, [def = content.bombExplosion, reach] { return BuildBombExplosion(def, reach); });
    RegisterTemplate(templates::kBomb, BuildBomb);
    RegisterTemplate(templates::kFreezeMine,
                     [def = content.freezMineBlast] { return BuildMine(templates::kFreezeMine, "mine_freeze", def); });
    RegisterTemplate(templates::kExplosiveMine,
                     [def = content.exploreMineBlast] { return BuildMine(templates::kExplosiveMine, "mine_explosive", def); });
}
