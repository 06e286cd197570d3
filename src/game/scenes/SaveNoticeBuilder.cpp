// SPDX-License-Identifier: MIT
#include "game/scenes/SaveNoticeBuilder.h"

#include "game/profile/SaveNotice.h"

namespace {
constexpr int kOverEverything = 100;
}

void BuildSaveNotice(const ui::WidgetDef& banner, const ui::WidgetDef& text) {
    GameObject* canvas = ui::MakeCanvas("SaveNoticeCanvas", kOverEverything);
    Image* back = ui::MakeImage(canvas->transform(), "SaveNotice", banner);
    // On top of everything, the banner must not take pointer hits from widgets below.
    back->raycastTarget = false;
    ui::MakeText(back->transform(), "SaveNoticeText", text);
    // Hides the banner but not the canvas, so SaveNotice on the canvas stays active.
    back->gameObject()->SetActive(false);
    canvas->AddComponent<SaveNotice>()->banner = back->gameObject();
}
