/*
 * Gathers a frame's draw commands and orders them back to front, numbering each as it is added.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace qv {

void RenderQueue::Add(SortKey key, DrawCommand command) {
    items_.push_back({key, nextSequence_++, std::move(command)});
}

void RenderQueue::Clear() {
    items_.clear();
    nextSequence_ = 0;
}

bool RenderQueue::DrawsBefore(const RenderItem& a, const RenderItem& b) {
    if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth; // far first
    return a.sequence < b.sequence;
}

// std::sort may reorder equal items; the unique sequence number settles ties, so overlapping quads
// don't swap between frames.
void RenderQueue::Sort() { std::sort(items_.begin(), items_.end(), DrawsBefore); }

} // namespace qv
