#pragma once

#include <cstdint>

namespace rules {

// One step of a pattern relative to a tower's cell: it reaches cell (x + dx, y - dy), so the y
// step counts downwards on the board (the board's y grows upwards).
struct Offset {
    int8_t dx = 0;
    int8_t dy = 0;
    bool operator==(const Offset&) const = default;
};

} // namespace rules
