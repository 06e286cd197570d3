// SPDX-License-Identifier: MIT
#include "game/menu/MenuNotice.h"

#include "platform/ui.h"

void MenuNotice::Show(const std::string& text, const RectTransform& pressed) {
    label->text = text;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    const float scale = rect->canvas() ? rect->canvas()->scaleFactor() : 1.0f;
    const Rect at = pressed.screenRect();
    rect->SetPosition(Vector2(at.center().x, at.y + at.height) + lift * scale);
    hideAt_ = Time::time() + seconds;
    gameObject()->SetActive(true);
}

void MenuNotice::Hide() { gameObject()->SetActive(false); }

bool MenuNotice::shown() const { return gameObject()->activeInHierarchy(); }

void MenuNotice::Update() {
    if (Time::time() >= hideAt_) Hide();
}
