#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the special-pieces work (the final switch).
class StoneySwitchScript : public qv::Component {
public:
    void PowerUp();
};
