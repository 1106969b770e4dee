/*
 * Appends to a turn's event list and rewinds it for reuse.
 */
#include "game/rules/TurnEvents.h"

namespace rules {

void TurnEvents::Add(const TurnEvent& event) {
    if (count_ >= kCapacity) {
        overflowed_ = true;
        return;
    }
    events_[static_cast<size_t>(count_++)] = event;
}

void TurnEvents::Clear() {
    // Old entries stay in the array, past end(), until overwritten.
    count_ = 0;
    overflowed_ = false;
}

} // namespace rules
