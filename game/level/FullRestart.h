#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameManager;

// Hard press on the restart button: while a registered touch presses with a pressure of 3.0 or
// more, every turn is undone. Sits on the restart button's object, beside its event trigger.
class FullRestart : public qv::Component {
public:
    static constexpr float HARD_PRESSURE = 3.0f;

    qv::Ref<GameManager> gameManager;
    // A pointer has been registered on the button and a touch is still on the screen.
    bool touching = false;

    void Start() override;
    void Update() override;
};
