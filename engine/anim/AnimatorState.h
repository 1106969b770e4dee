#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorTransition.h"

namespace qv {

// A state plays the clip of its name in the controller's clips (so overrides can swap it)
// at `speed` times its rate.
struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions; // tried in order
};

} // namespace qv
