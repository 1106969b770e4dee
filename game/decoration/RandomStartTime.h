#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Animator;
}

// Starts each of its animators at a random point of its clip (through the float parameter
// "offset" its states read), so that idles out of step look alive.
class RandomStartTime : public qv::Component {
public:
    std::vector<qv::Ref<qv::Animator>> animators;

    void Start() override;
};
