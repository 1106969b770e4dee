/*
 * Adds up frame time while the button is held, asks for a restart past the limit and then ends the
 * hold.
 */
#include "game/level/RestartInput.h"

RestartInput::Asked RestartInput::Update(float dt, bool rightClicked, bool interactable) {
    Asked asked;
    asked.undo = rightClicked && interactable;
    if (restartDown) {
        restartTouchTime += dt;
        if (restartTouchTime > HOLD_TIME) {
            asked.restartAll = true;
            restartDown = false;
        }
    } else {
        restartTouchTime = 0;
    }
    return asked;
}
