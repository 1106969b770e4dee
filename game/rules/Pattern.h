#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/rules/Offset.h"

namespace rules {

// A fixed-capacity list of offsets, in the order their cells are reached.
struct Pattern {
    static constexpr int kCapacity = 16;
    std::array<Offset, kCapacity> steps{};
    uint8_t count = 0;

    // False, and nothing added, when the pattern is full.
    bool Add(int dx, int dy);
    const Offset* begin() const { return steps.data(); }
    const Offset* end() const { return steps.data() + count; }
    bool empty() const { return count == 0; }
};

} // namespace rules
