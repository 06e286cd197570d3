// SPDX-License-Identifier: MIT
#include "game/scenes/ArcherBuilder.h"

#include <string>

#include "game/content/Layers.h"
#include "game/player/FallingBody.h"
#include "game/player/PlayerController.h"
#include "game/player/Target.h"
#include "game/scenes/PlayerTemplates.h"
#include "game/scenes/UiBuilder.h"
#include "platform/animation.h"
#include "platform/data.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using ui::Hex;

constexpr const char* kArcherController = "archer";
// Height over the archer's origin. The mover is 1.8 tall and starts at the ground, so the bar
// floats 0.55 above its top.
constexpr float kHealthBarHeight = 2.35f;
constexpr float kLayoutUnitsPerMeter = 100;

// The centre lies at half the height, so the mover spans 0 to 1.8 and the archer's origin is at
// its feet. Changing the height means changing the centre too, or the archer sinks or hovers.
void AddMover(GameObject* archer) {
    auto* mover = archer->AddComponent<CharacterController>();
    mover->SetRadius(0.4f);
    mover->SetHeight(1.8f);
    mover->SetCenter({0, 0.9f, 0});
}

// The sphere sits on a child object together with Target, apart from the mover on the root. Its
// radius keeps the collider's default here; PlayerController receives the sphere as enemyTrigger.
SphereCollider* AddDetectionSphere(GameObject* archer) {
    GameObject* o = GameObject::Create("Target", archer->transform());
    o->SetLayer(layers::kPlayer);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->SetCenter({0, 0.9f, 0});
    o->AddComponent<Target>();
    return sphere;
}

ParticleSystem* AddEffect(GameObject* archer, const std::string& name, const std::string& effect, Vector3 at) {
    GameObject* o = GameObject::Create(name, archer->transform());
    o->transform()->SetLocalPosition(at);
    auto* particles = o->AddComponent<ParticleSystem>();
    particles->SetEffect(effect);
    // Both effects stay silent when the archer appears, and play only when started through the
    // pointer returned here.
    particles->playOnAwake = false;
    return particles;
}

// The bar's holder is turned to look at the camera; the canvas inside is turned back half a
// circle so that its readable face, not its back, is the one the camera sees.
void AddHealthBar(GameObject* archer, PlayerController::Parts& parts) {
    GameObject* holder = GameObject::Create("HealthCanvas", archer->transform());
    holder->transform()->SetLocalPosition({0, kHealthBarHeight, 0});
    GameObject* o = GameObject::Create("Canvas", holder->transform());
    o->transform()->SetLocalRotation(Math::Euler(0, 180, 0));
    // The bar is laid out in hundredths of a world unit: 110 by 16 becomes 1.10 by 0.16 in the
    // scene.
    o->transform()->SetLocalScale(Vector3(1.0f / kLayoutUnitsPerMeter));
    o->AddComponent<RectTransform>()->sizeDelta = {110, 16};
    auto* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    // Repeats the sizeDelta set above; the two must be changed together.
    canvas->worldSize = {110, 16};
    canvas->overWorld = true;  // the crowd round the archer never covers its health
    Image* back = ui::MakeImage(o->transform(), "Back", "rounded", Hex(0x1d2b3a, 0.8f), {});
    back->gameObject()->GetComponent<RectTransform>()->Stretch();
    Image* fill = ui::MakeImage(o->transform(), "Health", "rounded", Hex(0x5fd35a), {});
    fill->gameObject()->GetComponent<RectTransform>()->Stretch(2.5f);
    fill->fillMethod = Image::FillMethod::Horizontal;
    for (Image* image : {back, fill}) image->raycastTarget = false;
    parts.healthValue = fill;
    // The holder is handed over, not the canvas: turning the canvas itself would overwrite its
    // half turn and show its back.
    parts.healthCanvas = holder->transform();
}

void AddLaunchPoints(GameObject* archer, GameObject* model, PlayerController::Parts& parts) {
    GameObject* archery = GameObject::Create("Archery", archer->transform());
    archery->transform()->SetLocalPosition({0, 1.25f, 0.6f});
    parts.archery = archery;
    Transform* bowPart = FindPart(model->transform(), "Bow");
    GameObject* nocked = BuildModel("arrow", bowPart ? bowPart : model->transform());
    nocked->name = "BowPoint";
    nocked->SetActive(false);
    parts.bowPoint = nocked;
}

// Each outfit's clothes are parts of the archer model, inactive until the outfit is put on.
PlayerController::Skin MakeSkin(const OutfitDef& def, size_t index, GameObject* model) {
    // Filled by position, so the values must follow the order of Skin's fields; two swapped
    // numbers would still compile.
    PlayerController::Skin skin{def.name, def.fireRate, def.speedMove, def.damage, def.protection, def.range, {}};
    for (size_t k = 0; k < def.clothes.size(); ++k) {
        Transform* part = FindPart(model->transform(), def.clothes[k]);
        // A wrong part name stops the build at once. The indices count from zero, so the first
        // garment of the third outfit is reported as outfits[2].clothes[0].
        if (!part)
            throw DataError("outfits.json: outfits[" + std::to_string(index) + "].clothes[" + std::to_string(k) +
                            "]: the archer model has no part named \"" + def.clothes[k] + "\"");
        // Outfits may share a garment: switching it off twice does no harm, and each skin keeps
        // its own pointer to the same object.
        part->gameObject()->SetActive(false);
        skin.clothes.push_back(part->gameObject());
    }
    return skin;
}

void SetTemplates(PlayerController::Parts& parts) {
    parts.bow = Template{templates::kArrow};
    parts.bloodEffect = Template{templates::kBloodEffect};
    parts.winEffect = Template{templates::kVictoryEffect};
    parts.bomb = Template{templates::kBomb};
    parts.freezMine = Template{templates::kFreezeMine};
    parts.exploreMine = Template{templates::kExplosiveMine};
}

}  // namespace

// Searches depth first: a child is compared, then everything below it, before its next sibling.
// With duplicate names the first one met wins, even if it is nested deeper than a later match. The
// root's own name is not compared.
Transform* FindPart(Transform* root, const std::string& name) {
    for (Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindPart(child, name)) return found;
    }
    return nullptr;
}

// Outside the archer's object, which its death switches off; its clothes are put on at the death.
GameObject* BuildDeadBody() {
    GameObject* body = GameObject::Create("ArcherBody");
    BuildModel("archer", body->transform());
    body->AddComponent<FallingBody>();
    body->SetActive(false);
    return body;
}

PlayerController* BuildArcher(const std::vector<OutfitDef>& outfits, Joystick* joystick) {
    GameObject* archer = GameObject::Create("Archer");
    archer->tag = "Player";
    archer->SetLayer(layers::kPlayer);
    AddMover(archer);
    GameObject* model = BuildModel("archer", archer->transform());
    archer->AddComponent<Animator>(kArcherController);
    auto* player = archer->AddComponent<PlayerController>();
    // Gathered piece by piece and moved into the player in one go at the end, so Build receives a
    // complete set. The model must exist before the launch points and skins, which look up parts
    // in it.
    PlayerController::Parts parts;
    parts.joystick = joystick;
    parts.enemyTrigger = AddDetectionSphere(archer);
    parts.movementEffect = AddEffect(archer, "Dust", "dust", {0, 0.1f, 0});
    parts.healingEffect = AddEffect(archer, "HealingEffect", "healing", {0, 1.0f, 0});
    AddHealthBar(archer, parts);
    AddLaunchPoints(archer, model, parts);
    SetTemplates(parts);
    // Skins keep the order of the outfits, so one index selects the same outfit in both lists.
    for (size_t i = 0; i < outfits.size(); ++i) parts.skins.push_back(MakeSkin(outfits[i], i, model));
    parts.deadBody = BuildDeadBody();
    player->Build(std::move(parts));
    return player;
}
