#pragma once

// The screen modes the start-up screens ask for. On phones and tablets the picture is made
// 600 pixels high in full screen, as wide as the screen's shape allows; on a computer the
// window keeps the size and mode the player gave it.
class ScreenMode {
public:
    static void Picture600High();
    // A TV box showing fewer than 600 lines gets 600, at least 900 wide.
    static void AtLeast600OnTv();
};
