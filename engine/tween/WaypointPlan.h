#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace qv {

class RandomGenerator;

// The way points of a punch or a shake: offsets from the start value and how long each
// segment lasts. The last offset is always zero, so the motion ends where it began.
struct WaypointPlan {
    std::vector<Vec3> offsets;
    std::vector<double> durations;

    double TotalDuration() const;

    // A punch of `duration` seconds towards `punch`, swinging back `vibrato` times a second.
    static WaypointPlan Punch(Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // A shake of uniform strength on every axis.
    static WaypointPlan Shake(float strength, float duration, int vibrato, float randomness,
                              bool fadeOut, RandomGenerator& random);
    // A shake whose strength differs per axis.
    static WaypointPlan Shake(Vec3 strength, float duration, int vibrato, float randomness,
                              bool fadeOut, RandomGenerator& random);
    // Segment durations that grow so the swings slow as they fade: D·(i+1)/(N(N+1)/2).
    static std::vector<double> GrowingDurations(float duration, int count);
    static int SegmentCount(float duration, int vibrato);
};

} // namespace qv
