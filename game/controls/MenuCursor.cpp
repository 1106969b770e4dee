/*
 * Refits the highlight to its parent on each LateUpdate by stretching the anchors.
 */
#include "game/controls/MenuCursor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void MenuCursor::LateUpdate() {
    auto* rect = gameObject().GetComponent<qv::RectTransform>();
    qv::GameObject* parent = gameObject().parent();
    if (!rect || !parent) return;
    const qv::Rect outer = qv::CanvasRectOf(*parent);
    const qv::Vec3 scale = transform().localScale();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    // With stretched anchors, sizeDelta is the excess over the parent: width 100, padding 5, scale
    // 1.2 give 110 * 1.2 - 100 = 32.
    rect->sizeDelta = {(outer.width + 2 * padding) * scale.x - outer.width,
                       (outer.height + 2 * padding) * scale.y - outer.height};
}
