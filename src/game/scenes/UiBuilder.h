// SPDX-License-Identifier: MIT
#pragma once
// Small helpers that build interface objects for the scene assembly.

#include <string>

#include "game/content/WidgetDef.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace ui {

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
