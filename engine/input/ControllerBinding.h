#pragma once

namespace qv {

// One controller action of player 0 (see ControllerPlayer); for the axes 0 and 1, `negative`
// picks the left or down direction.
struct ControllerBinding {
    int action = 0;
    bool negative = false;
};

} // namespace qv
