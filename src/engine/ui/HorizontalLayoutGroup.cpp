// SPDX-License-Identifier: MIT
#include "platform/ui.h"

namespace {

// A child takes a place in the row when it is active and has a rectangle.
RectTransform* InRow(Transform* child) {
    auto* r = child->gameObject()->GetComponent<RectTransform>();
    return r && child->gameObject()->activeSelf() ? r : nullptr;
}

}  // namespace

// Two walks over the children, the width first: the bar lays out every frame, with no list to keep.
void HorizontalLayoutGroup::Layout() {
    float width = 0.0f;
    size_t count = 0;
    for (Transform* child : transform()->children())
        if (RectTransform* r = InRow(child)) {
            width += r->sizeDelta.x;
            ++count;
        }
    if (count == 0) return;
    width += spacing * static_cast<float>(count - 1);
    float x = -width * 0.5f;
    for (Transform* child : transform()->children())
        if (RectTransform* r = InRow(child)) {
            r->anchorMin = r->anchorMax = {0.5f, 0.5f};
            r->anchoredPosition.x = x + r->sizeDelta.x * r->pivot.x;
            x += r->sizeDelta.x + spacing;
        }
}
