#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the strawberries work.
class StrawberryScript : public qv::Component {
public:
    void KillMe();
};
