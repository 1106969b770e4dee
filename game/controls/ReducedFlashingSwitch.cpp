/*
 * Start wires the click and draws the first look, then Update compares `shown` with the stored
 * choice to catch changes.
 */
#include "game/controls/ReducedFlashingSwitch.h"

#include "engine/core/GameObject.h"
#include "game/controls/ReducedFlashing.h"

void ReducedFlashingSwitch::Start() {
    if (!button) button = gameObject().GetComponent<qv::Button>();
    if (!buttonBackground) buttonBackground = gameObject().GetComponent<qv::UiImage>();
    if (button) {
        qv::Ref<ReducedFlashingSwitch> self(this);
        button->onClick.Add([self] {
            if (self) self->Toggle();
        });
    }
    // Drawn unconditionally: `shown` starts false, so Update would not draw the `full` look for a
    // choice that is off.
    Show(ReducedFlashing::IsOn());
}

void ReducedFlashingSwitch::Update() {
    // They differ here, so !shown is the stored choice.
    if (shown != ReducedFlashing::IsOn()) Show(!shown);
}

void ReducedFlashingSwitch::Toggle() {
    ReducedFlashing::Set(!ReducedFlashing::IsOn());
    Show(ReducedFlashing::IsOn());
}

void ReducedFlashingSwitch::Show(bool on) {
    const qv::Sprite* look = on ? reduced : full;
    if (buttonBackground) buttonBackground->SetSprite(look);
    if (button) button->sprites.pressed = look;
    shown = on;
}
