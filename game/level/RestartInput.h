#pragma once

// The level's restart input: the right mouse button undoes one turn, and holding the restart
// button for more than 0.2 s restarts the whole level. It only says what the player asks for;
// the level controller decides whether it is allowed.
class RestartInput {
public:
    static constexpr float HOLD_TIME = 0.2f;

    struct Asked {
        bool undo = false;
        bool restartAll = false;
    };

    // The restart button is held down now (only while it can be used) and let go.
    bool restartDown = false;
    // How long it has been held.
    float restartTouchTime = 0;

    void Hold(bool interactable) {
        if (interactable) restartDown = true;
    }
    void Release() { restartDown = false; }
    // One frame of `dt` seconds: what the player asks for in it.
    Asked Update(float dt, bool rightClicked, bool interactable);
};
