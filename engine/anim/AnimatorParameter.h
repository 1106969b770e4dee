#pragma once

#include <string>

#include "engine/anim/AnimatorParameterType.h"

namespace qv {

// A parameter as a state machine declares it, with its starting value (`defaultValue` holds
// floats, ints and bools as a number; 0 is false).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    double defaultValue = 0;
};

} // namespace qv
