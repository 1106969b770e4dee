#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the warps work (switches that open a warp when powered).
class WarpSwitch : public qv::Component {
public:
    int number = 0;
    bool forceEnabled = false;

    void PowerChange();
};
