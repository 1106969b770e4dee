/*
 * Gives static access to the current engine's ScreenState; nothing is stored here, so values
 * follow whichever engine is current, and the setters write straight into its state.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace qv {

namespace {
ScreenState& State() { return Engine::Current().screen; }
} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
Rect Screen::safeArea() { return State().safeArea; }
float Screen::dpi() { return State().dpi; }
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

// The size is stored as given, without a range check.
void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    s.safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

} // namespace qv
