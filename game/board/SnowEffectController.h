#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the screen-effects work (the snow drift).
class SnowEffectController : public qv::Component {
public:
    void TweenMovement(int step);
};
