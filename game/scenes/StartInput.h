#pragma once

// The presses that start or confirm on the title, loading and ending screens.
class StartInput {
public:
    // The navigation "place" action (when the key and controller bindings have set it up;
    // otherwise Enter, Space or the controller's A button).
    static bool PlacePressed();
    // The primary pointer button: the left mouse button or a finger touching down.
    static bool PointerPressed();
    // Escape on a keyboard, Back on Android.
    static bool BackPressed();
};
