#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace qv {

// A horizontal value picker from left (minValue) to right (maxValue): pressing or dragging
// sets the value from the pointer's place along the slider's rectangle; moving left or right
// while selected steps it (by 1 with whole numbers, else a tenth of the range). The fill
// stretches from the left edge to the value, the handle sits at the value.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with whole numbers); tells onValueChanged when the value changed.
    void SetValue(float value);
    // Without telling onValueChanged.
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool OnMove(MoveDirection direction) override;
    void Start() override { UpdateVisuals(); }

private:
    float Clamped(float value) const;
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float value_ = 0;
};

} // namespace qv
