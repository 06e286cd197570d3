// SPDX-License-Identifier: MIT
#pragma once
// The banner that says progress cannot be saved, over everything else of a scene.

#include "game/scenes/UiBuilder.h"

/// Builds it on a canvas of its own, drawn last, hidden until the save has changes it could not write.
void BuildSaveNotice(const ui::WidgetDef& banner, const ui::WidgetDef& text);
