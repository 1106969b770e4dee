#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace qv {

class GameObject;

// Where an interface element sits inside its parent's rectangle, in canvas units (origin at
// the top-left, y down). Anchors are fractions of the parent's rectangle: equal anchors pin
// the element to one point, apart they stretch it with the parent. The pivot is a fraction of
// the element's own size; `anchoredPosition` moves the pivot away from the anchor point and
// `sizeDelta` is the size beyond the anchors' span (the whole size for a pinned element).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Pins the element to the parent's top-left corner with this rectangle.
    void SetRect(Rect rect);
    // Makes the element fill its parent, inset by `margin` on every side.
    void Stretch(float margin = 0);

    // The element's rectangle in its canvas's units.
    Rect CanvasRect() const;
};

// The rectangle an object covers in canvas units: its RectTransform's, the whole canvas for a
// canvas object, otherwise its parent's. Empty outside any canvas.
Rect CanvasRectOf(const GameObject& object);

} // namespace qv
