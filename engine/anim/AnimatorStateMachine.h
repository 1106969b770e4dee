#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorParameter.h"

namespace qv {

// Parameters and layers: the part of a controller that overrides share.
struct AnimatorStateMachine {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

} // namespace qv
