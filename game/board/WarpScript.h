#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the warps work (the jump to a warp level).
class WarpScript : public qv::Component {
public:
    // The number of the warp level this entrance leads to.
    int number = 0;

    void JumpWarp();
};
