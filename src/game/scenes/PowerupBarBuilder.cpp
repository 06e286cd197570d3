// SPDX-License-Identifier: MIT
#include "game/scenes/PowerupBarBuilder.h"

#include "game/powerups/PowerupController.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui.h"

namespace {

using ui::Hex;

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
    out.value = ui::MakeImage(t, "Charge", "ring", Hex(0xffd84a), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 1.12f, size * 1.12f}});
    out.value->fillMethod = Image::FillMethod::Radial360;
    out.value->fillAmount = 0;
    for (Image* i : {icon, out.img, out.value}) i->raycastTarget = false;
    return out;
}

void Tune(PowerupController* bar, const PowerupTuningDef& t) {
    bar->healingFactor = t.healingFactor;
    bar->bombDamage = t.bombDamage;
    bar->bombRange = t.bombRange;
    bar->icebowDamage = t.icebowDamage;
    bar->icebowRange = t.icebowRange;
    bar->firebowDamage = t.firebowDamage;
    bar->firebowRange = t.firebowRange;
    bar->freezRange = t.freezRange;
    bar->exploreRange = t.exploreRange;
}

void Wire(PowerupController* bar, int id, const BarButton& b) {
    using P = PowerupController;
    switch (id) {
        case P::HEALING: bar->healing = b.button, bar->healingValue = b.value, bar->healingImg = b.img; break;
        case P::BOMB: bar->bomb = b.button, bar->bombValue = b.value, bar->bombImg = b.img; break;
        case P::ICEBOW: bar->icebow = b.button, bar->icebowValue = b.value, bar->icebowImg = b.img; break;
        case P::FIREBOW: bar->firebow = b.button, bar->firebowValue = b.value, bar->firebowImg = b.img; break;
        case P::FREEZ: bar->freez = b.button, bar->freezValue = b.value, bar->freezImg = b.img; break;
        default: bar->explore = b.button, bar->exploreValue = b.value, bar->exploreImg = b.img; break;
    }
    b.button->onClick.AddListener(bar, [bar, id] { bar->UsePowerup(id); });
}

}  // namespace

PowerupController* BuildPowerupBar(GameObject* controllerObject, Transform* battleView, const PowerupsDef& content) {
    auto* bar = controllerObject->AddComponent<PowerupController>();
    Tune(bar, content.tuning);
    float size = content.buttonSize;
    RectTransform* row = ui::MakeRect(battleView, "PowerupBar", {{0.5f, 0}, {0.5f, 0}, {0, content.bottom + size * 0.6f}, {1000, size * 1.2f}});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = content.spacing;
    for (int id = 0; id < PowerupController::kCount; ++id)
        Wire(bar, id, MakeBarButton(row->transform(), content.buttons[static_cast<size_t>(id)], size));
    return bar;
}
