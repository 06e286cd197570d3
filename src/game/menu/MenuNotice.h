// SPDX-License-Identifier: MIT
#pragma once
// A short message over the menu's screens, near what the player pressed: why a price cannot be
// paid. It shows for `seconds` of game time, then hides; a new message replaces the one shown.

#include <string>

#include "platform/math.h"
#include "platform/scene.h"

class RectTransform;
class Text;

class MenuNotice : public Component {
public:
    // Scene data.
    Text* label = nullptr;  // on this object or below it
    float seconds = 1.6f;
    /// Layout units from the top centre of what was pressed to the notice's pivot.
    Vector2 lift{0.0f, 16.0f};

    /// Shows `text` with the notice's pivot just above `pressed`.
    void Show(const std::string& text, const RectTransform& pressed);
    void Hide();
    bool shown() const;

protected:
    void Update() override;

private:
    float hideAt_ = 0;
};
