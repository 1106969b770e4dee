#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace qv {

// One state machine. Layers run in order and each sets the sprite, so a later layer whose
// clip has frames shows over an earlier one.
struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> anyStateTransitions; // tried before the state's own

    // The index of the state of that name, or -1.
    int FindState(std::string_view stateName) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return static_cast<int>(i);
        return -1;
    }
};

} // namespace qv
