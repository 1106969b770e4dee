/*
 * Turns anchors, pivot, offset and size into a rectangle in canvas units. CanvasRect and
 * CanvasRectOf call each other up the parent chain until a canvas gives its own rectangle or the
 * parents run out, which gives an empty one. Nothing is kept between calls, so a moved parent
 * shows at the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qv {

void RectTransform::SetRect(Rect rect) {
    anchorMin = anchorMax = pivot = Vec2{0, 0};
    anchoredPosition = {rect.x, rect.y};
    sizeDelta = {rect.width, rect.height};
}

void RectTransform::Stretch(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * margin, -2 * margin};
}

Rect RectTransform::CanvasRect() const {
    if (auto* canvas = gameObject().GetComponent<Canvas>()) return canvas->rect();
    GameObject* parent = gameObject().parent();
    Rect outer = parent ? CanvasRectOf(*parent) : Rect{};
    Vec2 low{outer.x + anchorMin.x * outer.width, outer.y + anchorMin.y * outer.height};
    Vec2 high{outer.x + anchorMax.x * outer.width, outer.y + anchorMax.y * outer.height};
    Vec2 size{high.x - low.x + sizeDelta.x, high.y - low.y + sizeDelta.y};
    // Stretched with margin 10 in a parent 200 wide at x 0: size 180, pivot point 100, left edge
    // 100 - 90 = 10.
    Vec2 pivotPoint{low.x + (high.x - low.x) * pivot.x + anchoredPosition.x,
                    low.y + (high.y - low.y) * pivot.y + anchoredPosition.y};
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

Rect CanvasRectOf(const GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return rect->CanvasRect();
    if (auto* canvas = object.GetComponent<Canvas>()) return canvas->rect();
    return object.parent() ? CanvasRectOf(*object.parent()) : Rect{};
}

} // namespace qv
