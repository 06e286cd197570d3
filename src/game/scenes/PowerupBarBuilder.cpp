// SPDX-License-Identifier: MIT
#include "game/scenes/PowerupBarBuilder.h"

#include "game/powerups/PowerupController.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"

namespace {

using ui::Hex;

// Builds the battle's power-up bar and its controller. For each id below kCount, the content entry
// at that index becomes a round button, whose parts are handed to the controller and whose click
// calls UsePowerup with the same id. The order of content.buttons therefore decides what a button
// fires, and the list needs at least kCount entries.
struct BarButton {
    Button* button = nullptr;
    Image* value = nullptr;
    Image* img = nullptr;
};

BarButton MakeBarButton(Transform* bar, const PowerupButtonDef& def, float size) {
    BarButton out;
    Image* face = ui::MakeImage(bar, def.name, "circle", def.color, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size}});
    out.button = face->gameObject()->AddComponent<Button>();
    Transform* t = face->transform();
    Image* icon = ui::MakeImage(t, "Icon", def.icon, Hex(0xffffff), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.7f, size * 0.7f}});
    out.img = ui::MakeImage(t, "Overlay", "circle", Hex(0x10161e, 0.55f), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size}});
    // Made last, so it is drawn over the overlay. At a size of 100 the ring is 112 wide and shows
    // round the face.
    out.value = ui::MakeImage(t, "Charge", "ring", Hex(0xffd84a), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 1.12f, size * 1.12f}});
    out.value->fillMethod = Image::FillMethod::Radial360;
    out.value->fillAmount = 0;
    // These images cover the face and would otherwise take the pointer from its button.
    for (Image* i : {icon, out.img, out.value}) i->raycastTarget = false;
    return out;
}

void Wire(PowerupController* bar, int id, const BarButton& b) {
    bar->SetButton(id, b.button, b.value, b.img);
    b.button->onClick.AddListener(bar, [bar, id] { bar->UsePowerup(id); });
}

}  // namespace

PowerupController* BuildPowerupBar(GameObject* controllerObject, Transform* battleView, const PowerupsDef& content) {
    auto* bar = controllerObject->AddComponent<PowerupController>();
    bar->SetTuning(content.tuning);
    float size = content.buttonSize;
    RectTransform* row = ui::MakeRect(battleView, "PowerupBar", {{0.5f, 0}, {0.5f, 0}, {0, content.bottom + size * 0.6f}, {1000, size * 1.2f}});
    // The group spaces the buttons along the row, so each is made at 0, 0.
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = content.spacing;
    for (int id = 0; id < PowerupController::kCount; ++id)
        Wire(bar, id, MakeBarButton(row->transform(), content.buttons[static_cast<size_t>(id)], size));
    return bar;
}
