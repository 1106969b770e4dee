#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the special-pieces work (the rocket house).
class RocketScript : public qv::Component {
public:
    void Power();
};
