#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

namespace qv {

// Where a finger is in its life. Began, Ended and Canceled last exactly one frame; a finger
// that did not move since the last frame is Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};      // screen pixels, origin at the top-left corner, y down
    Vec2 deltaPosition{}; // movement since the last frame, in pixels
    float pressure = 1;   // 0 to 1
};

} // namespace qv
