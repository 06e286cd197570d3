// SPDX-License-Identifier: MIT
#pragma once
// Which interface element lies under a screen point: the topmost canvas first, and within a
// canvas the element drawn last (children over their parent, later siblings over earlier ones).

#include <vector>

#include "platform/ui.h"

namespace engine {

struct UiHit {
    bool overUi = false;
    Button* button = nullptr;  // the button that receives a press there, if any
};

UiHit HitTest(Vector2 screenPixels);

/// Active screen-space canvases, the topmost first.
std::vector<Canvas*> ScreenCanvasesTopFirst();

}  // namespace engine
