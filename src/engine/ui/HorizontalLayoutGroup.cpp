// SPDX-License-Identifier: MIT
#include <vector>

#include "platform/ui.h"

void HorizontalLayoutGroup::Layout() {
    std::vector<RectTransform*> row;
    float width = 0.0f;
    for (Transform* child : transform()->children()) {
        auto* r = child->gameObject()->GetComponent<RectTransform>();
        if (!r || !child->gameObject()->activeSelf()) continue;
        row.push_back(r);
        width += r->sizeDelta.x;
    }
    if (row.empty()) return;
    width += spacing * static_cast<float>(row.size() - 1);
    float x = -width * 0.5f;
    for (RectTransform* r : row) {
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->anchoredPosition.x = x + r->sizeDelta.x * r->pivot.x;
        x += r->sizeDelta.x + spacing;
    }
}
