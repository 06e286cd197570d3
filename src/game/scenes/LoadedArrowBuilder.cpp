// SPDX-License-Identifier: MIT
#include "game/scenes/LoadedArrowBuilder.h"

#include "game/battle/LoadedArrowLook.h"
#include "game/player/PlayerController.h"
#include "game/powerups/PowerupController.h"
#include "game/scenes/ArcherBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

constexpr float kArrowScale = 1.5f;   // a little stouter than the nocked arrow, so it shows round it
constexpr float kGlowSize = 1.1f;     // the glow round the bow, scene units
constexpr float kGlowAlpha = 0.45f;
constexpr float kRingScale = 1.3f;    // the ring round the button, of the button's size

Color Tint(const PowerupButtonDef& def) { return {def.color.r, def.color.g, def.color.b, 1.0f}; }

// The arrow's own colours lit by the tint, and a soft ball of it round the bow.
GameObject* BuildOnBow(Transform* bow, const std::string& name, Color tint) {
    GameObject* look = GameObject::Create(name, bow);
    GameObject* arrow = BuildModel("arrow", look->transform());
    arrow->transform()->SetLocalScale(Vector3(kArrowScale));
    arrow->GetComponent<MeshRenderer>()->SetMaterial({name, tint, tint * 0.8f, false});
    GameObject* glow = GameObject::Create("Glow", look->transform());
    auto* r = glow->AddComponent<MeshRenderer>();
    r->mesh = Primitive::Sphere;
    r->meshSize = Vector3(kGlowSize);
    r->SetMaterial({name + "Glow", {tint.r, tint.g, tint.b, kGlowAlpha}, Color(0.0f), true});
    look->SetActive(false);
    return look;
}

// Round the button's face, just outside its charge ring.
GameObject* BuildOnButton(const Button* button, Color tint) {
    if (!button) return nullptr;
    Transform* face = button->transform();
    const Vector2 size = face->gameObject()->GetComponent<RectTransform>()->size() * kRingScale;
    Image* ring = ui::MakeImage(face, "Loaded", "ring", tint, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
    ring->raycastTarget = false;
    ring->buttonLook = false;  // the button is greyed while it charges again, the ring says what is loaded
    ring->gameObject()->SetActive(false);
    return ring->gameObject();
}

}  // namespace

void BuildLoadedArrowLook(PlayerController& archer, const PowerupController& bar, const PowerupsDef& content) {
    Transform* bow = FindPart(archer.transform(), "Bow");
    if (!bow) bow = archer.transform();
    auto* look = archer.gameObject()->AddComponent<LoadedArrowLook>();
    const PowerupButtonDef& ice = content.buttons[PowerupController::ICEBOW];
    const PowerupButtonDef& fire = content.buttons[PowerupController::FIREBOW];
    look->ice = {BuildOnBow(bow, "LoadedIce", Tint(ice)), BuildOnButton(bar.icebow(), Tint(ice))};
    look->fire = {BuildOnBow(bow, "LoadedFire", Tint(fire)), BuildOnButton(bar.firebow(), Tint(fire))};
    look->Watch(archer);
}
