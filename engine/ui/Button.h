#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace qv {

// A selectable that runs its click list when clicked or submitted while interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    // Runs the click list now, when interactable; false otherwise.
    bool Press();

    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnSubmit() override { Press(); }
};

} // namespace qv
