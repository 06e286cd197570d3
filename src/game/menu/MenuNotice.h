// SPDX-License-Identifier: MIT
#pragma once
// A short message over the menu's screens, next to what the player pressed: why a price cannot be
// paid, when the next reward comes. It shows for `seconds` of game time, then hides; a new message
// replaces the one shown.

#include <string>

#include "platform/math.h"
#include "platform/scene.h"

class RectTransform;
class Text;

class MenuNotice : public Component {
public:
    enum class Side { Above, Below };

    // Scene data.
    Text* label = nullptr;  // on this object or below it
    float seconds = 1.6f;
    float gap = 16.0f;  // layout units between the pressed rectangle and the notice

    /// Shows `text` just above or below `pressed`, kept inside the screen.
    void Show(const std::string& text, const RectTransform& pressed, Side side = Side::Above);
    void Hide();
    bool shown() const;

protected:
    void Update() override;

private:
    float hideAt_ = 0;
};
