#pragma once

#include "engine/core/Rect.h"

namespace qv {

// The screen the game draws to, in pixels; the window backend keeps it current.
struct ScreenState {
    int width = 1280;
    int height = 720;
    Rect safeArea{0, 0, 1280, 720};
    float dpi = 96;
    int sleepTimeout = -2; // -1 never sleep, -2 the system's setting
    bool fullScreen = false;
};

class Screen {
public:
    static int width();
    static int height();
    static Rect safeArea();
    static float dpi();
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static void SetSize(int width, int height); // also resets the safe area to the whole screen
};

} // namespace qv
