/*
 * Appends range-checked steps to a pattern of fixed capacity.
 */
#include "game/rules/Pattern.h"

namespace rules {

bool Pattern::Add(int dx, int dy) {
    // Steps outside int8_t are refused too, since the casts below would change them.
    if (count >= kCapacity || dx < -128 || dx > 127 || dy < -128 || dy > 127) return false;
    steps[count++] = Offset{static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
    return true;
}

} // namespace rules
