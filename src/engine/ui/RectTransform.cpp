// SPDX-License-Identifier: MIT
#include "platform/ui.h"

namespace {

// Works out where a rectangle lies from its anchors, pivot, position and size. The other measures
// rest on canvasRect, which climbs through the parent rectangles to the canvas on each call, with
// nothing cached. Canvas units become screen pixels through the canvas's scale factor, or 1
// without a canvas.
float ScaleOf(const Canvas* canvas) { return canvas ? canvas->scaleFactor() : 1.0f; }

}  // namespace

void RectTransform::Place(Vector2 anchor, Vector2 pivotFraction, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    pivot = pivotFraction;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    // sizeDelta is added to the anchored span, so a margin of 10 in a parent 200 wide gives -20
    // and a width of 180.
    sizeDelta = Vector2(-2.0f * margin);
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    // A parent that holds the Canvas counts as none, so canvasRect takes the canvas's own size.
    if (!p || p->gameObject()->GetComponent<Canvas>()) return nullptr;
    return p->gameObject()->GetComponent<RectTransform>();
}

Rect RectTransform::canvasRect() const {
    Rect parent;
    if (RectTransform* p = parentRect()) {
        parent = p->canvasRect();
    } else if (Canvas* c = canvas()) {
        Vector2 s = c->size();
        parent = {0.0f, 0.0f, s.x, s.y};
    }
    const Vector2 lo = parent.min() + anchorMin * Vector2(parent.width, parent.height);
    const Vector2 hi = parent.min() + anchorMax * Vector2(parent.width, parent.height);
    const Vector2 size = hi - lo + sizeDelta;
    // The pivot is a fraction of both the anchor span and the rectangle. With a span of 0 to 100,
    // pivot 0.5, position 10 and size 40, the pivot point is 60 and the corner 40.
    const Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    const Vector2 corner = pivotPoint - pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

Vector2 RectTransform::size() const {
    Rect r = canvasRect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    const float k = ScaleOf(canvas());
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Vector2 RectTransform::position() const {
    Rect r = screenRect();
    return r.min() + pivot * Vector2(r.width, r.height);
}

void RectTransform::SetPosition(Vector2 screenPixels) {
    // anchoredPosition is in canvas units: a move of 30 pixels at scale 2 adds 15.
    anchoredPosition += (screenPixels - position()) / ScaleOf(canvas());
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPixels) const { return screenRect().Contains(screenPixels); }
