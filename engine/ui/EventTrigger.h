#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiEventHandler.h"

namespace qv {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
                              Select, Deselect, Submit };

// Lists of handlers for the event system's events on this object, so any object can react
// to being pointed at or pressed without a component of its own.
class EventTrigger : public Component, public UiEventHandler {
public:
    Event<const PointerEventData&>& on(EventTriggerType type) {
        return lists_[static_cast<size_t>(type)];
    }

    void OnPointerEnter(const PointerEventData& data) override { Fire(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(const PointerEventData& data) override { Fire(EventTriggerType::PointerExit, data); }
    void OnPointerDown(const PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }
    void OnSelect() override { Fire(EventTriggerType::Select, {}); }
    void OnDeselect() override { Fire(EventTriggerType::Deselect, {}); }
    void OnSubmit() override { Fire(EventTriggerType::Submit, {}); }

private:
    void Fire(EventTriggerType type, const PointerEventData& data);

    std::array<Event<const PointerEventData&>, 8> lists_;
};

} // namespace qv
