#pragma once

#include <functional>

#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WaypointPlan.h"

namespace qv {

// Runs through the way points of a plan, offset from the value read at start. Punches ease
// each segment with OutQuad, shakes move linearly; the tween's own ease is not used.
class WaypointTween : public Tween {
public:
    enum class SegmentShape { OutQuad, Linear };

    WaypointTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                  WaypointPlan plan, SegmentShape shape, bool snapping);

    double Duration() const override { return duration_; }
    const WaypointPlan& plan() const { return plan_; }
    Vec3 startValue() const { return start_; }

protected:
    void CaptureStart() override;
    void PlaceAt(double position, bool withCallbacks) override;

private:
    Vec3 ValueAt(double position) const;

    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    WaypointPlan plan_;
    SegmentShape shape_;
    bool snapping_;
    double duration_;
    Vec3 start_{};
};

} // namespace qv
