// SPDX-License-Identifier: MIT
#include "game/menu/MenuNotice.h"

#include <algorithm>

#include "platform/ui.h"

// Each call sets the text, place and deadline afresh, so a second message gets its full time.
void MenuNotice::Show(const std::string& text, const RectTransform& pressed, Side side) {
    label->text = text;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Rect at = pressed.screenRect();
    const bool above = side == Side::Above;
    // The pivot sits on the edge facing the button, so the notice grows away from it whatever its
    // height.
    rect->pivot = {0.5f, above ? 0.0f : 1.0f};
    const float y = above ? at.y + at.height + gap * scale : at.y - gap * scale;
    // Centred on the button, but never up against the screen's sides.
    const float half = (rect->size().x * 0.5f + gap) * scale;
    const float screenWidth = canvas ? canvas->size().x * scale : at.center().x * 2.0f;
    // The inner max keeps the bounds in order for a wide notice: with half 300 and screen 500,
    // both become 300 instead of 300 and 200.
    const float x = std::clamp(at.center().x, half, std::max(half, screenWidth - half));
    rect->SetPosition({x, y});
    hideAt_ = Time::time() + seconds;
    gameObject()->SetActive(true);
}

void MenuNotice::Hide() { gameObject()->SetActive(false); }

bool MenuNotice::shown() const { return gameObject()->activeInHierarchy(); }

void MenuNotice::Update() {
    if (Time::time() >= hideAt_) Hide();
}
