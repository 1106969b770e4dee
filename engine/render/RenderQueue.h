#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace qv {

// How an item sorts: by sorting layer, then order in layer, then depth (world z: larger is
// further away and is drawn first), then the order in which items were added.
struct SortKey {
    int layer = 0;
    int order = 0;
    float depth = 0;
};

struct RenderItem {
    SortKey key;
    uint64_t sequence = 0;
    DrawCommand command;
};

// Everything one frame draws. Drawables add their commands; the renderer sorts and submits.
class RenderQueue {
public:
    void Add(SortKey key, DrawCommand command);
    void Clear();
    // Back to front.
    void Sort();
    const std::vector<RenderItem>& items() const { return items_; }
    size_t size() const { return items_.size(); }

    // Whether `a` is drawn before `b`.
    static bool DrawsBefore(const RenderItem& a, const RenderItem& b);

private:
    std::vector<RenderItem> items_;
    uint64_t nextSequence_ = 0;
};

} // namespace qv
