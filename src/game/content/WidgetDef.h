// SPDX-License-Identifier: MIT
#pragma once
// A widget's placement and look as a layout file of data/ gives them; the scene assembly builds
// widgets from them.

#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace ui {

struct Placement {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f};
    Vector2 size{100.0f, 100.0f};
};

/// A widget's look as a layout file gives it (see HudLayout): what a designer changes.
struct WidgetDef {
    Placement at;
    std::string sprite;               // images; buttons default to "rounded"
    Color color{1.0f};                // image or button face, or text colour
    std::string text;                 // a text's text, or a button's label
    float fontSize = 64.0f;           // a text's size, or a button label's
    TextAnchor align = TextAnchor::MiddleCenter;
    Color outline{0.0f};              // text outline; alpha 0: none
    std::optional<PadButton> pad;     // a button's game controller button
};

}  // namespace ui
