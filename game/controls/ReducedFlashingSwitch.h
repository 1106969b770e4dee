#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

// The options button for reduced flashing: a click flips the stored choice, and the button
// shows the choice in force (also one changed elsewhere).
class ReducedFlashingSwitch : public qv::Component {
public:
    // `reduced` is shown while the choice is on, `full` while it is off.
    const qv::Sprite* full = nullptr;
    const qv::Sprite* reduced = nullptr;
    qv::Ref<qv::Button> button;
    qv::Ref<qv::UiImage> buttonBackground;

    void Start() override;
    void Update() override;

    void Toggle();

private:
    void Show(bool on);

    bool shown = false;
};
