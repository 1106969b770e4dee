#pragma once

#include <cstdint>

namespace rules {

// The one move of the game: the tower the tray offers, dropped on the cell (x, y). A drop just
// beyond an edge names a cell outside the board, which wraps on edge-loop levels.
struct Placement {
    int x = 0;
    int y = 0;
    // The pointer was over the interface when the tower was let go.
    bool overInterface = false;
    // The player took the tower back instead of dropping it (the back key).
    bool forceReturn = false;
};

} // namespace rules
