#pragma once

#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace qv {

// A way out of a state (or out of any state) into `destination`, taken when every condition
// holds and, with an exit time, once the state's normalized time has reached `exitTime`.
// Triggers that the conditions test are used up when it is taken. Sprites do not blend, so a
// transition is immediate.
struct AnimatorTransition {
    int destination = 0; // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    // For any-state transitions: whether it may fire while already in its destination.
    bool canTransitionToSelf = false;
};

} // namespace qv
