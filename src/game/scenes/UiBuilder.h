#pragma once
// Small helpers that build interface objects for the scene assembly.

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

/// A screen-space canvas over the whole screen.
GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
/// An empty rectangle (a panel that groups widgets), stretched over its parent.
GameObject* MakePanel(Transform* parent, const std::string& name);
RectTransform* MakeRect(Transform* parent, const std::string& name, const Placement& at);
Image* MakeImage(Transform* parent, const std::string& name, const std::string& sprite, Color color, const Placement& at);
Text* MakeText(Transform* parent, const std::string& name, const std::string& text, float size, Color color,
               const Placement& at, TextAnchor align = TextAnchor::MiddleCenter);
/// A rounded button with a centred label; the Image and Button sit on the same object.
Button* MakeButton(Transform* parent, const std::string& name, const std::string& label, Color color,
                   const Placement& at, float labelSize = 64.0f);

RectTransform* MakeRect(Transform* parent, const std::string& name, const WidgetDef& def);
Image* MakeImage(Transform* parent, const std::string& name, const WidgetDef& def);
Text* MakeText(Transform* parent, const std::string& name, const WidgetDef& def);
Button* MakeButton(Transform* parent, const std::string& name, const WidgetDef& def);

Color Hex(unsigned rgb, float alpha = 1.0f);

}  // namespace ui
