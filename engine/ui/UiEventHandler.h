#pragma once

#include "engine/core/Vector.h"

namespace qv {

class GameObject;

enum class MoveDirection { Left, Right, Up, Down };

// One pointer (the mouse or a finger) as the event system reports it, in screen pixels.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};
    Vec2 pressPosition{};
    GameObject* pressed = nullptr; // the object that took the press, if any
};

// Events the event system sends to an interface object's components. A component takes the
// ones it cares about by overriding them.
class UiEventHandler {
public:
    virtual ~UiEventHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnSubmit() {}
    // True when the move was used up here (a slider stepping) rather than navigating away.
    virtual bool OnMove(MoveDirection) { return false; }
};

} // namespace qv
