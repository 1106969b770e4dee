/*
 * Keeps a number within a range and lets pointer and direction moves change it. Every change
 * passes through SetValueWithoutNotify, which clamps, stores and redraws; SetValue adds the
 * notification. Pointer positions become a fraction of the slider's width first, and the fill and
 * handle are placed by moving their anchors to that same kind of fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qv {

float Slider::Clamped(float value) const {
    // The limits may be given in reverse, but std::clamp needs low <= high.
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    float v = std::clamp(value, low, high);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float old = value_;
    SetValueWithoutNotify(value);
    // Compares the stored values, after clamping and rounding: with whole numbers, going from 3 to
    // 3.4 stores 3 again and notifies nobody.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamped(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7 gives
    // -3 / -10 = 0.3.
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

void Slider::SetFromPointer(Vec2 screenPoint) {
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    Rect area = CanvasRectOf(gameObject());
    if (area.width <= 0) return;
    Vec2 point = canvas->ScreenToCanvas(screenPoint, CurrentScreenSize());
    SetNormalizedValue(std::clamp((point.x - area.x) / area.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // The base goes first to set and show the pressed state.
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

bool Slider::OnMove(MoveDirection direction) {
    if (!IsInteractable()) return false;
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    float step = wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (direction == MoveDirection::Right ? step : -step));
    // Also true at the end of the range, where clamping leaves the value unchanged.
    return true;
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // Only the horizontal anchors move; the vertical ones keep their layout.
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
}

} // namespace qv
