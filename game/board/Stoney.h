#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the special-pieces work (the easter stones).
class Stoney : public qv::Component {
public:
    void PowerUp();
    // The stone shows lit: its animator's "powered".
    void LightUp();
};
