// SPDX-License-Identifier: MIT
#include "engine/ui/UiHit.h"

#include <algorithm>

#include "engine/render/Registry.h"

namespace engine {
namespace {

// HitTest walks the screen canvases from the top down and each tree from the last child to the
// first, children before their parent, so the first element that blocks the point is the one drawn
// over the others. An element blocks when its rectangle holds the point and it has an enabled
// button, or an enabled image or text that is a raycast target. The hit then carries the nearest
// enabled button at or above that element, or null.
Button* EnabledButton(GameObject* o) {
    Button* b = o->GetComponent<Button>();
    return b && b->enabled() ? b : nullptr;
}

// The press goes to the nearest button at or above the element, as far as the canvas.
Button* ButtonAbove(GameObject* o) {
    for (Transform* t = o->transform(); t; t = t->parent()) {
        if (Button* b = EnabledButton(t->gameObject())) return b;
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool BlocksPointer(GameObject* o) {
    if (Image* i = o->GetComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
    if (Text* t = o->GetComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
    return EnabledButton(o) != nullptr;
}

bool HitNode(GameObject* o, Vector2 p, UiHit& out) {
    // An inactive object hides its whole subtree.
    if (!o->activeSelf()) return false;
    const auto& children = o->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (HitNode((*it)->gameObject(), p, out)) return true;
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt || !rt->enabled() || !BlocksPointer(o) || !rt->ContainsScreenPoint(p)) return false;
    out.overUi = true;
    out.button = ButtonAbove(o);
    return true;
}

}  // namespace

std::vector<Canvas*> ScreenCanvasesTopFirst() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry<Canvas>::All())
        if (c->renderMode == Canvas::RenderMode::ScreenSpace && c->isActiveAndEnabled()) out.push_back(c);
    // Equal orders: the canvas created later lies on top.
    std::reverse(out.begin(), out.end());
    // Must be stable and follow the reversal: A(1), B(0), C(0) in registry order become C, B, A
    // and then A, C, B.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return out;
}

UiHit HitTest(Vector2 screenPixels) {
    UiHit hit;
    for (Canvas* c : ScreenCanvasesTopFirst()) {
        const auto& children = c->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (HitNode((*it)->gameObject(), screenPixels, hit)) return hit;
    }
    return hit;
}

}  // namespace engine
