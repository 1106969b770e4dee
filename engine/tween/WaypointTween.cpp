/*
 * Plays a waypoint plan on a vector read through a getter and written through a setter. The start
 * has to be captured before the tween is placed, because each point is that value plus an offset.
 * Each placement finds its segment afresh from the position, so jumping backwards needs no reset.
 */
#include "engine/tween/WaypointTween.h"

#include <cmath>

namespace qv {

namespace {
Vec3 RoundToEven(Vec3 v) { return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)}; }
} // namespace

// The duration is summed from the member plan, which is declared earlier and so already filled;
// the parameter has been moved from by then.
WaypointTween::WaypointTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             WaypointPlan plan, SegmentShape shape, bool snapping)
    : getter_(std::move(getter)), setter_(std::move(setter)), plan_(std::move(plan)),
      shape_(shape), snapping_(snapping), duration_(plan_.TotalDuration()) {}

void WaypointTween::CaptureStart() {
    if (!TargetAlive()) return DieQuietly();
    if (getter_) start_ = getter_();
}

Vec3 WaypointTween::ValueAt(double position) const {
    Vec3 from = start_;
    double segmentStart = 0;
    size_t count = plan_.offsets.size();
    for (size_t i = 0; i < count; ++i) {
        Vec3 to = start_ + plan_.offsets[i];
        double length = plan_.durations[i];
        bool last = i + 1 == count;
        // A time on a boundary belongs to the earlier segment.
        if (position <= segmentStart + length || last) {
            // With segments of 0.1 and 0.2 s, position 0.2 is halfway through the second, which
            // OutQuad eases to 0.75. Past the end, the last segment returns its exact end point.
            double f = length > 0 ? (position - segmentStart) / length : 1;
            if (f >= 1) return to;
            if (f <= 0) return from;
            double e = shape_ == SegmentShape::OutQuad ? 1 - (1 - f) * (1 - f) : f;
            return from + (to - from) * static_cast<float>(e);
        }
        from = to;
        segmentStart += length;
    }
    return start_;
}

void WaypointTween::PlaceAt(double position, bool) {
    if (!TargetAlive()) return DieQuietly();
    // A plan without length holds the start value and shows no displaced point.
    Vec3 value = duration_ > 0 ? ValueAt(position) : start_;
    if (snapping_) value = RoundToEven(value);
    if (setter_) setter_(value);
}

} // namespace qv
