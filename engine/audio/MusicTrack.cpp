/*
 * Counts a song's steps by summing the lengths of the patterns before an order entry.
 */
#include "engine/audio/MusicTrack.h"

namespace qv {

int MusicTrack::StepOfEntry(size_t entry) const {
    int step = 0;
    for (size_t i = 0; i < entry && i < order.size(); ++i) step += patterns[order[i]].steps;
    return step;
}

int MusicTrack::totalSteps() const { return StepOfEntry(order.size()); }

} // namespace qv
